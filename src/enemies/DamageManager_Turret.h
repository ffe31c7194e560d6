#pragma once
// Lets the weapon kit's shots hurt a turret. The kit delivers an
// "ApplyDamage" message with a damage record to the object it hits; this
// adapter hands the record's amount to the turret's health. A plain integer
// "ApplyDamage" from anywhere else (no record being delivered) only lowers
// `HP` and does not reach the turret.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace game {

class TurretFireGrounded;

class DamageManager_Turret : public platform::Behaviour {
public:
    platform::Ref<TurretFireGrounded> enmy;
    int HP = 0;  // the amount of the last damage record, lowered by plain amounts

    // One entry for both: the record's amount while the weapon kit delivers
    // one, the plain amount otherwise.
    void ApplyDamage(int damage);
};

}  // namespace game
