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
    // Its volume goes first, so the shot leaves the physics world once, as the
    // trigger it is: switching the object off with the volume still on would
    // hand the volume back to the world as loose scenery when the body goes,
    // only for it to leave again a moment later. The same exits are sent.
    for (auto* own : gameObject()->GetComponents<platform::Collider>()) own->SetEnabled(false);
    gameObject()->SetActive(false);
    const platform::GameObject& body = *other.gameObject();
    if (body.CompareTag("Player") || body.CompareTag("head")) GameManager::instance->ReducePlayerHealth(hitDamage);
}

MECHA_COMPONENT(EnemyBullet) {}

}  // namespace game
