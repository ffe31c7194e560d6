#pragma once
// Spins about the world's vertical axis, speed degrees a second.
#include "platform/core/Behaviour.h"

namespace game {

class Rotation : public platform::Behaviour {
public:
    float speed = 0;
    void Update() override;
};

}  // namespace game
