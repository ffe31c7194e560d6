#include "enemies/EnemyBullet.h"

#include "level/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"

namespace game {

void EnemyBullet::Start() { platform::Destroy(gameObject(), safetyLifetime); }

void EnemyBullet::OnDisable() { platform::Destroy(gameObject()); }

void EnemyBullet::OnTriggerEnter(platform::Collider& other) {
    // Spent: a second contact in the same step finds the bullet switched off.
    if (!gameObject()->activeInHierarchy()) return;
    gameObject()->SetActive(false);
    const platform::GameObject& body = *other.gameObject();
    if (body.CompareTag("Player") || body.CompareTag("head")) GameManager::instance->ReducePlayerHealth(hitDamage);
}

MECHA_COMPONENT(EnemyBullet) {}

}  // namespace game
