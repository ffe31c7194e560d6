/*
 * Picks the hit helper by the entering body's tag; the `damage` field sets the enemy hit alone, as
 * the traffic car amount is a constant.
 */
#include "player/ShieldDestoyer.h"

#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"
#include "player/HitTargets.h"

namespace game {

void ShieldDestoyer::OnTriggerEnter(platform::Collider& other) {
    platform::GameObject& target = *other.gameObject();
    if (target.CompareTag("Enemy")) hit::HurtRobotElseTurret(target, damage);
    if (target.CompareTag("TrafficCar")) hit::HurtTrafficCar(target, 1000);
}

MECHA_COMPONENT(ShieldDestoyer) { t.Field("damage", &ShieldDestoyer::damage); }

}  // namespace game
