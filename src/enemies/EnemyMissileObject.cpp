/*
 * Launches a trigger missile and handles its touch on the player through three callbacks that
 * share the flag once. Entry deals damage and then calls Impact; stay and exit go through LateHit,
 * which calls Impact alone.
 */
#include "enemies/EnemyMissileObject.h"

#include "enemies/KillSteps.h"
#include "level/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace game {

void EnemyMissileObject::Start() {
    GetComponent<platform::Rigidbody>()->AddForce(transform()->forward() * Speed, platform::ForceMode::Impulse);
    platform::Destroy(gameObject(), Lifetime);
}

// Sets once itself, so during the short delay before removal the repeated stay calls do not spawn
// the effect again. The effect stands over the player rather than at the missile: for a player at
// y = 2 it appears at y = 3 on entry (height 1) and at y = 5 on a late hit (height 3).
void EnemyMissileObject::Impact(platform::GameObject& player, float height) {
    once = true;
    const platform::Transform& at = player.transform();
    platform::Destroy(gameObject(), removeDelay);
    kill::Spawn(HitParticles, at.position() + platform::Vector3{0, height, 0}, at.rotation());
}

void EnemyMissileObject::OnTriggerEnter(platform::Collider& other) {
    platform::GameObject& body = *other.gameObject();
    if (!body.CompareTag("Player") || once) return;
    // Set before the damage, so a second collider of the player finds the hit already taken.
    once = true;
    GameManager::instance->ReducePlayerHealth(hitDamage);
    Impact(body, 1);
}

void EnemyMissileObject::LateHit(platform::Collider& other) {
    platform::GameObject& body = *other.gameObject();
    if (body.CompareTag("Player") && !once) Impact(body, 3);
}

void EnemyMissileObject::OnTriggerStay(platform::Collider& other) { LateHit(other); }
void EnemyMissileObject::OnTriggerExit(platform::Collider& other) { LateHit(other); }

MECHA_COMPONENT(EnemyMissileObject) {
    t.Field("Lifetime", &EnemyMissileObject::Lifetime);
    t.Field("Speed", &EnemyMissileObject::Speed);
    t.Field("HitParticles", &EnemyMissileObject::HitParticles);
    t.Field("once", &EnemyMissileObject::once);
}

}  // namespace game
