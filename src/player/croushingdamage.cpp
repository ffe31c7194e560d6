/*
 * Deals a fixed amount chosen by the entering body's tag. No record of earlier hits is kept, so a
 * body that enters again is hurt again.
 */
#include "player/croushingdamage.h"

#include "enemies/CarDamageNew.h"
#include "enemies/EnemyFireGroundedRobot.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"
#include "player/HitTargets.h"

namespace game {

void croushingdamage::OnTriggerEnter(platform::Collider& other) {
    platform::GameObject& target = *other.gameObject();
    if (target.CompareTag("Vehicle")) hit::Hurt<CarDamageNew>(target, 100);
    if (target.CompareTag("Enemy")) hit::Hurt<EnemyFireGroundedRobot>(target, 200);
    if (target.CompareTag("TrafficCar")) hit::HurtTrafficCar(target, 1000);
}

// The platform:: qualifier is needed, as a bare Destroy would find this member, which takes no
// argument.
void croushingdamage::Destroy() { platform::Destroy(gameObject()); }

MECHA_COMPONENT(croushingdamage) { t.Op("Destroy", &croushingdamage::Destroy); }

}  // namespace game
