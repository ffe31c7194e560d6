#pragma once
// A marker some scenes place on spawn areas. It carries no settings and no
// behaviour of its own; it exists so those scene objects load.
#include "platform/core/Behaviour.h"

namespace game {

class ObjectSpawner : public platform::Behaviour {};

}  // namespace game
