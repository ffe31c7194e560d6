/*
 * Sorts each entering body by tag and passes a fixed amount to the matching hit helper; a body
 * with neither tag is ignored.
 */
#include "player/PunchEffect.h"

#include "enemies/EnemyFireGroundedRobot.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"
#include "player/HitTargets.h"

namespace game {

void PunchEffect::OnTriggerEnter(platform::Collider& other) {
    platform::GameObject& target = *other.gameObject();
    if (target.CompareTag("Enemy")) hit::Hurt<EnemyFireGroundedRobot>(target, 200);
    if (target.CompareTag("TrafficCar")) hit::HurtTrafficCar(target, 200);
}

MECHA_COMPONENT(PunchEffect) {}

}  // namespace game
