/*
 * Turns a contact into damage by the other object's tag, sending enemy, vehicle and civilian hits
 * to their own scripts and player hits to the shared GameManager.
 */
#include "player/Destroy.h"

#include "enemies/CarDamage.h"
#include "enemies/CiviliansAI.h"
#include "enemies/EnemyFireGrounded.h"
#include "enemies/EnemyTank.h"
#include "level/GameManager.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "player/HitTargets.h"

namespace game {

void Destroy::OnCollisionEnter(const platform::Collision& collision) {
    platform::GameObject& target = *collision.gameObject;
    // The tags form one chain, so a contact takes at most one branch, and an object with none of
    // these tags is unaffected.
    if (target.CompareTag("Enemy")) {
        hit::Hurt<EnemyFireGrounded>(target, kEnemyDamage);
    } else if (target.CompareTag("Car")) {
        hit::Hurt<CarDamage>(target, kEnemyDamage);
    } else if (target.CompareTag("EnemyTank")) {
        hit::Hurt<EnemyTank>(target, kEnemyDamage);
    } else if (target.CompareTag("Civilian")) {
        if (auto* civilian = hit::On<CiviliansAI>(target)) civilian->GetDamage();
    } else if (target.CompareTag("Player")) {
        GameManager::instance->ReducePlayerHealth(kPlayerDamage);
    }
}

void Destroy::OnTriggerEnter(platform::Collider& other) {
    if (other.gameObject()->CompareTag("foot")) GameManager::instance->ReducePlayerHealth(kPlayerDamage);
}

// Registers no fields, so the damage amounts are the header's constants and not scene data.
MECHA_COMPONENT(Destroy) {}

}  // namespace game
