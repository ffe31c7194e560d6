/*
 * Routes each entering body by tag, either to the robot-or-turret helper or to the one for
 * CarDamageNew. The single `damage` field feeds both, so changing it alters both hits.
 */
#include "player/VehicleShieldDestoyer.h"

#include "enemies/CarDamageNew.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"
#include "player/HitTargets.h"

namespace game {

void VehicleShieldDestoyer::OnTriggerEnter(platform::Collider& other) {
    platform::GameObject& target = *other.gameObject();
    if (target.CompareTag("Enemy")) hit::HurtRobotElseTurret(target, damage);
    if (target.CompareTag("Vehicle")) hit::Hurt<CarDamageNew>(target, damage);
}

MECHA_COMPONENT(VehicleShieldDestoyer) { t.Field("damage", &VehicleShieldDestoyer::damage); }

}  // namespace game
