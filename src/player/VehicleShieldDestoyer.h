#pragma once
// The vehicle form's shield: `damage` to an enemy robot or, failing that, a
// turret, and to a vehicle tagged "Vehicle". Traffic cars pass through it.
#include "platform/core/Behaviour.h"

namespace game {

class VehicleShieldDestoyer : public platform::Behaviour {
public:
    float damage = 1000;

    void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace game
