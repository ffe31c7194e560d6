/*
 * Launches a trigger missile whose damage depends on the tag of the body it meets. The first
 * contact with either tag sets spent_, and a timer from Start removes a missile that met neither.
 */
#include "enemies/EnemyMissileObject_1.h"

#include "enemies/KillSteps.h"
#include "level/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace game {

void EnemyMissileObject_1::Start() {
    GetComponent<platform::Rigidbody>()->AddForce(transform()->forward() * Speed, platform::ForceMode::Impulse);
    // Invoke finds the method by this string, which also registers it as an Op below; rename both
    // together.
    Invoke("delaydestroy", Lifetime);
}

void EnemyMissileObject_1::OnTriggerEnter(platform::Collider& other) {
    // If body and head are touched in the same step, the contact reported first decides: 3.5 or
    // 0.1, not 3.6. Other tags leave the flag unset, so the missile can still hit later.
    if (spent_) return;
    platform::GameObject& body = *other.gameObject();
    if (body.CompareTag("Player")) {
        spent_ = true;
        platform::Destroy(gameObject());
        GameManager::instance->ReducePlayerHealth(bodyDamage);
        kill::Spawn(blast, transform()->position() + platform::Vector3{0, 0.1f, 0}, kill::kNoRotation);
    } else if (body.CompareTag("head")) {
        spent_ = true;
        platform::Destroy(gameObject());
        GameManager::instance->ReducePlayerHealth(headDamage);
    }
}

void EnemyMissileObject_1::delaydestroy() { platform::Destroy(gameObject()); }

MECHA_COMPONENT(EnemyMissileObject_1) {
    t.Field("Lifetime", &EnemyMissileObject_1::Lifetime);
    t.Field("Speed", &EnemyMissileObject_1::Speed);
    t.Field("blast", &EnemyMissileObject_1::blast);
    t.Op("delaydestroy", &EnemyMissileObject_1::delaydestroy);
}

}  // namespace game
