#pragma once
// A receiver for the wing clip's marker on the dragon's model, which has no
// sound of its own there (DragonControllerFire plays the wing beat).
#include "platform/core/Behaviour.h"

namespace game {

class Eventcontroller : public platform::Behaviour {
public:
    void Dragonwingsup() {}
};

}  // namespace game
