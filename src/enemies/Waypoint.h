#pragma once
// A path point's marker: visible while the level is edited, hidden in play.
#include "platform/core/Behaviour.h"

namespace game {

class Waypoint : public platform::Behaviour {
public:
    void Start() override;
};

}  // namespace game
