/*
 * Forwards the integer amount as a float message on its own object, so it needs no reference to
 * the health components.
 */
#include "enemies/DamageManager_EnemyCar.h"

#include "platform/core/Registry.h"
#include "platform/kits/weapons/DamageRecord.h"

namespace game {

void DamageManager_EnemyCar::ApplyDamage(int damage) {
    gameObject()->SendMessage("ReduceEnemyHealth", static_cast<float>(damage));
}

MECHA_COMPONENT(DamageManager_EnemyCar) { t.Op(platform::kApplyDamage, &DamageManager_EnemyCar::ApplyDamage); }

}  // namespace game
