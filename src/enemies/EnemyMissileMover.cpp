/*
 * Launches a missile with a single push and ends it at its first collision. Start also sets the
 * time limit, so one that hits nothing is removed too.
 */
#include "enemies/EnemyMissileMover.h"

#include "enemies/KillSteps.h"
#include "level/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace game {

void EnemyMissileMover::Start() {
    // An impulse is divided by the body's mass: Speed 80 gives 80 units per second at mass 1, but
    // 40 at mass 2.
    GetComponent<platform::Rigidbody>()->AddForce(transform()->forward() * Speed, platform::ForceMode::Impulse);
    platform::Destroy(gameObject(), static_cast<float>(Lifetime));
}

void EnemyMissileMover::OnCollisionEnter(const platform::Collision& collision) {
    if (spent_) return;
    // Destroy is deferred, so further contacts of the same step still arrive here; the flag makes
    // them return before they can hurt or spawn an effect.
    spent_ = true;
    platform::Destroy(gameObject());
    if (collision.gameObject->CompareTag("Player")) GameManager::instance->ReducePlayerHealth(damage);
    if (collisionEffect) {
        const platform::Transform& t = *transform();
        kill::SpawnFor(collisionEffect, t.position(), t.rotation(), effectLifetime);
    }
}

MECHA_COMPONENT(EnemyMissileMover) {
    t.Field("Lifetime", &EnemyMissileMover::Lifetime);
    t.Field("Speed", &EnemyMissileMover::Speed);
    t.Field("damage", &EnemyMissileMover::damage);
    t.Field("collisionEffect", &EnemyMissileMover::collisionEffect);
}

}  // namespace game
