#pragma once
// Health of a vehicle tagged "TrafficCar" or "Vehicle": killed, it explodes,
// pays its points once and leaves its wreck.
#include "enemies/KillSteps.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace game {

class CarDamageNew : public platform::Behaviour {
public:
    float health = 40;
    platform::Ref<platform::GameObject> blast;
    platform::Ref<platform::GameObject> destroyedCar;
    int destroyPoints = 0;
    bool dead = false;

    void ReduceEnemyHealth(float damage);

private:
    kill::StepLog steps_;
};

}  // namespace game
