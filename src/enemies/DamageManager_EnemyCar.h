#pragma once
// Lets the weapon kit's shots hurt an enemy car. The kit delivers an
// "ApplyDamage" message (an integer amount, with its damage record) to the
// object it hits and to its parents; this adapter, put on the car's root in
// the template, hands the amount on as "ReduceEnemyHealth" to every health
// component of the car (CarDamageAi, MuscleCarHealthFunctionality).
#include "platform/core/Behaviour.h"

namespace game {

class DamageManager_EnemyCar : public platform::Behaviour {
public:
    void ApplyDamage(int damage);
};

}  // namespace game
