/*
 * Asks for the current damage record first; its amount takes precedence over the argument.
 */
#include "enemies/DamageManager_Turret.h"

#include "enemies/TurretFireGrounded.h"
#include "platform/core/Registry.h"
#include "platform/kits/weapons/DamageRecord.h"

namespace game {

void DamageManager_Turret::ApplyDamage(int damage) {
    if (const platform::DamageRecord* record = platform::DamageRecord::Current()) {
        HP = record->amount;
        enmy->ReduceEnemyHealth(static_cast<float>(record->amount));
        return;
    }
    // Stops counting once HP is negative: 3 minus 5 gives -2, and later plain amounts leave it
    // there.
    if (HP >= 0) HP -= damage;
}

MECHA_COMPONENT(DamageManager_Turret) {
    t.Field("enmy", &DamageManager_Turret::enmy);
    t.Field("HP", &DamageManager_Turret::HP);
    t.Op(platform::kApplyDamage, &DamageManager_Turret::ApplyDamage);
}

}  // namespace game
