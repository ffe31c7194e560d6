#pragma once
// Spins backwards about the world Z axis, speed degrees a second (a wheel, a fan).
#include "platform/core/Behaviour.h"

namespace game {

class Rotation1 : public platform::Behaviour {
public:
    float speed = 500;
    void Update() override;
};

}  // namespace game
