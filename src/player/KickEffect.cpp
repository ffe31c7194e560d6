/*
 * Sorts each touched object by tag, then by the component it carries, and passes the damage on.
 * Robot damage takes a detour through enemycol: the contact stores the robot and EnemyDamage hits
 * whatever is stored, so calling that Op later hits the same robot again.
 */
#include "player/KickEffect.h"

#include "enemies/CarDamageNew.h"
#include "enemies/EnemyFireGroundedRobot.h"
#include "enemies/TurretFireGrounded.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"
#include "player/HitTargets.h"

namespace game {

void KickEffect::OnEnable() {
    hit::Swing(kickparticle, kickparticlePoint);
}

void KickEffect::OnTriggerEnter(platform::Collider& other) {
    platform::GameObject& target = *other.gameObject();
    // A car without a damage manager falls through to the Enemy test, which its tag fails, so
    // nothing happens.
    if (target.CompareTag("TrafficCar") && hit::HurtTrafficCar(target, 200)) return;
    if (!target.CompareTag("Enemy")) return;
    if (auto* robot = hit::On<EnemyFireGroundedRobot>(target)) {
        hit::SpawnAt(effect, target.transform());
        // Must be stored before EnemyDamage, which reads only this field; otherwise the previous
        // robot would take the 50.
        enemycol = robot;
        EnemyDamage();
    } else if (auto* turret = hit::On<TurretFireGrounded>(target)) {
        hit::SpawnAt(effect, target.transform());
        turret->ReduceEnemyHealth(200);
    }
}

void KickEffect::EnemyDamage() {
    if (enemycol) enemycol->ReduceEnemyHealth(50);
}

// No contact sets `col`; it comes from the registered field.
void KickEffect::Damage() {
    if (col) col->ReduceEnemyHealth(200);
}

MECHA_COMPONENT(KickEffect) {
    t.Field("effect", &KickEffect::effect);
    t.Field("kickparticlePoint", &KickEffect::kickparticlePoint);
    t.Field("kickparticle", &KickEffect::kickparticle);
    t.Field("col", &KickEffect::col);
    t.Field("enemycol", &KickEffect::enemycol);
    t.Op("EnemyDamage", &KickEffect::EnemyDamage);
    t.Op("Damage", &KickEffect::Damage);
}

}  // namespace game
