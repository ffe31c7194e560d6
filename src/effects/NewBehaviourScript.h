#pragma once
// Drifts along its own X axis, speed metres a second.
#include "platform/core/Behaviour.h"

namespace game {

class NewBehaviourScript : public platform::Behaviour {
public:
    float speed = 0;
    void Update() override;
};

}  // namespace game
