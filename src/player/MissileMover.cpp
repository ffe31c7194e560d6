/*
 * Flies a missile and settles its single hit. Start schedules the removal and gives the impulse;
 * after that a collision or a trigger contact sets spent_, passes the target to HurtEnemySide and
 * finishes in Impact. Only the collision path goes on to other tags when no enemy row matched.
 */
#include "player/MissileMover.h"

#include "enemies/CarDamage.h"
#include "enemies/CiviliansAI.h"
#include "enemies/EnemyFireGroundedRobot.h"
#include "enemies/EnemyTank.h"
#include "level/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "player/HitTargets.h"

namespace game {

void MissileMover::Start() {
    // A missile that runs out its time is removed without passing through Impact, so it leaves no
    // effect.
    platform::Destroy(gameObject(), static_cast<float>(Lifetime));
    if (auto* body = GetComponent<platform::Rigidbody>())
        body->AddForce(transform()->forward() * Speed, platform::ForceMode::Impulse);
}

// The result says that a tag matched, not that damage was dealt: a "RobotEnemy" object for which
// no robot is found still returns true, which keeps the caller from trying further tags.
bool MissileMover::HurtEnemySide(platform::GameObject& target, bool pushTank) {
    if (target.CompareTag("Enemy")) {
        hit::Hurt<EnemyFireGroundedRobot>(target, kRobotDamage);
    } else if (target.CompareTag("RobotEnemy")) {
        if (auto* robot = hit::InParent<EnemyFireGroundedRobot>(target)) robot->ReduceEnemyHealth(kRobotDamage);
    } else if (target.CompareTag("Car")) {
        hit::Hurt<CarDamage>(target, damage);
    } else if (target.CompareTag("EnemyTank")) {
        if (pushTank)
            if (auto* body = target.GetComponent<platform::Rigidbody>())
                body->AddForce(transform()->forward() * kTankPush, platform::ForceMode::Impulse);
        hit::Hurt<EnemyTank>(target, damage);
    } else {
        return false;
    }
    return true;
}

void MissileMover::OnCollisionEnter(const platform::Collision& collision) {
    if (spent_) return;
    spent_ = true;
    platform::GameObject& target = *collision.gameObject;
    if (!HurtEnemySide(target, true)) {
        if (target.CompareTag("Civilian")) {
            if (auto* civilian = hit::On<CiviliansAI>(target)) civilian->GetDamage();
        } else if (target.CompareTag("Player")) {
            GameManager::instance->ReducePlayerHealth(damage);
        }
    }
    Impact();
}

void MissileMover::OnTriggerEnter(platform::Collider& other) {
    if (spent_) return;
    spent_ = true;
    // The result is not needed here: a trigger contact with any other tag deals nothing, yet still
    // ends the missile.
    HurtEnemySide(*other.gameObject(), false);
    Impact();
}

void MissileMover::Impact() {
    if (collisionEffect)
        hit::Spawn(collisionEffect, transform()->position(), transform()->rotation(), kEffectLifetime);
    platform::Destroy(gameObject());
}

MECHA_COMPONENT(MissileMover) {
    t.Field("Lifetime", &MissileMover::Lifetime);
    t.Field("Speed", &MissileMover::Speed);
    t.Field("damage", &MissileMover::damage);
    t.Field("collisionEffect", &MissileMover::collisionEffect);
}

}  // namespace game
