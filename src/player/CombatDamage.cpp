/*
 * Routes each contact to the damage call of the target's own script, chosen by tag or by object
 * name. Trigger contacts handle robots, with the gate, and push boxes as well, while solid
 * collisions deal with cars, vehicle sensors, civilians and tanks alone. The gate is the shared
 * `hit` flag, which OnTriggerEnter sets and the delayed DelayHit clears.
 */
#include "player/CombatDamage.h"

#include "enemies/CarDamageNew.h"
#include "enemies/CiviliansAI.h"
#include "enemies/EnemyFireGroundedRobot.h"
#include "enemies/EnemyTank.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "player/HitTargets.h"

namespace game {

namespace {
constexpr float kGateSeconds = 1;
constexpr float kBoxPush = 1;
}  // namespace

void CombatDamage::OnTriggerEnter(platform::Collider& other) {
    platform::GameObject& target = *other.gameObject();
    if (!hit && target.CompareTag("Enemy")) {
        // The tag alone closes the gate, before the target is searched for a robot script.
        hit = true;
        // After a hit at 0 s, a second "Enemy" entering at 0.6 s is ignored and one entering at
        // 1.1 s is hurt.
        Invoke("DelayHit", kGateSeconds);
        hit::Hurt<EnemyFireGroundedRobot>(target, damage);
    } else if (!hit && target.CompareTag("RobotEnemy")) {
        if (auto* robot = hit::InParent<EnemyFireGroundedRobot>(target)) robot->ReduceEnemyHealth(damage);
    }
    if (target.CompareTag("TrafficCar")) hit::Hurt<CarDamageNew>(target, damage);
    if (target.name == "Player Sensor")
        if (auto* car = hit::InParent<CarDamageNew>(target)) car->ReduceEnemyHealth(damage);
    if (target.CompareTag("EnemyTank")) {
        hit::Hurt<EnemyTank>(target, damage);
        return;
    }
    if (target.CompareTag("Box")) {
        // A box without a rigid body stays put. The push is a single impulse, so the speed gained
        // depends on mass: 1 on a 2 kg body adds 0.5 m/s.
        if (platform::Rigidbody* body = other.attachedRigidbody())
            body->AddForce(transform()->forward() * kBoxPush, platform::ForceMode::Impulse);
        return;
    }
    if (target.CompareTag("Civilian"))
        if (auto* civilian = hit::On<CiviliansAI>(target)) civilian->GetDamage();
}

void CombatDamage::OnCollisionEnter(const platform::Collision& collision) {
    platform::GameObject& target = *collision.gameObject;
    if (target.CompareTag("TrafficCar")) {
        engine().log().Info("TT");
        hit::Hurt<CarDamageNew>(target, damage);
    }
    if (target.name == "Player Sensor") {
        engine().log().Info("TT1");
        if (auto* car = hit::InParent<CarDamageNew>(target)) car->ReduceEnemyHealth(damage);
    }
    if (target.CompareTag("Civilian"))
        if (auto* civilian = hit::On<CiviliansAI>(target)) civilian->GetDamage();
    if (target.CompareTag("EnemyTank")) hit::Hurt<EnemyTank>(target, damage);
}

void CombatDamage::DelayHit() { hit = false; }

MECHA_COMPONENT(CombatDamage) {
    t.Field("damage", &CombatDamage::damage);
    t.Field("hit", &CombatDamage::hit);
    t.Op("DelayHit", &CombatDamage::DelayHit);
}

}  // namespace game
