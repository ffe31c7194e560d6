#pragma once
// Copies a wheel's turn: every frame the object takes the world rotation of `tire`.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace game {

class TireRotation : public platform::Behaviour {
public:
    platform::Ref<platform::GameObject> tire;

    void Update() override;
};

}  // namespace game
