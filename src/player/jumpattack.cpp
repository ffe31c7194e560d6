/*
 * Handles a body entering the volume by its tag, with the effect reserved for the enemy branch.
 */
#include "player/jumpattack.h"

#include "enemies/EnemyFireGroundedRobot.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"
#include "player/HitTargets.h"

namespace game {

void jumpattack::OnTriggerEnter(platform::Collider& other) {
    platform::GameObject& target = *other.gameObject();
    if (target.CompareTag("Enemy")) {
        // The effect is placed first, so its position does not depend on what the damage does to
        // the target.
        hit::SpawnAt(effect, target.transform());
        hit::Hurt<EnemyFireGroundedRobot>(target, 1000);
    }
    if (target.CompareTag("TrafficCar")) hit::HurtTrafficCar(target, 1000);
}

MECHA_COMPONENT(jumpattack) { t.Field("effect", &jumpattack::effect); }

}  // namespace game
