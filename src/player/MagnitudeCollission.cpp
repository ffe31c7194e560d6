/*
 * Turns a collision into damage: the impact speed is tested once, and the target's tag then picks
 * the damage helper.
 */
#include "player/MagnitudeCollission.h"

#include "enemies/EnemyFireGroundedRobot.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collision.h"
#include "player/HitTargets.h"

namespace game {

void MagnitudeCollission::OnCollisionEnter(const platform::Collision& collision) {
    platform::GameObject& target = *collision.gameObject;
    // The speed is relative, so a target that runs into a standing form is hurt as well.
    const bool hard = glm::length(collision.relativeVelocity) > kMinSpeed;
    if (target.CompareTag("Enemy") && hard) hit::Hurt<EnemyFireGroundedRobot>(target, 150);
    if (target.CompareTag("TrafficCar") && hard) hit::HurtTrafficCar(target, 100);
}

MECHA_COMPONENT(MagnitudeCollission) {}

}  // namespace game
