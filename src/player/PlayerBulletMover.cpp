/*
 * Launches a bullet and settles its single hit, which may be reported as a body collision or as a
 * particle hit. Both paths share spent_, so whichever comes first deals the damage and removes the
 * bullet.
 */
#include "player/PlayerBulletMover.h"

#include "enemies/EnemyFireGroundedRobot.h"
#include "enemies/ZombieAI.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "player/HitTargets.h"

namespace game {

void PlayerBulletMover::Start() {
    platform::Destroy(gameObject(), Lifetime);
    if (auto* body = GetComponent<platform::Rigidbody>())
        body->AddForce(transform()->forward() * Speed, platform::ForceMode::Impulse);
}

void PlayerBulletMover::OnCollisionEnter(const platform::Collision& collision) {
    if (spent_) return;
    spent_ = true;
    platform::GameObject& target = *collision.gameObject;
    if (target.CompareTag("Enemy")) hit::Hurt<EnemyFireGroundedRobot>(target, damage);
    // The cast drops the fraction: a damage of 10.9 reaches the car as 10.
    if (target.CompareTag("TrafficCar")) hit::HurtTrafficCar(target, static_cast<int>(damage));
    // Reached for every target, so a wall or any other tag ends the bullet too.
    platform::Destroy(gameObject());
}

void PlayerBulletMover::OnParticleCollision(platform::GameObject* other) {
    // A report without an object leaves the bullet unspent, and it can still hit something.
    if (spent_ || !other) return;
    spent_ = true;
    if (other->CompareTag("Enemy")) hit::Hurt<ZombieAI>(*other, damage);
    if (other->CompareTag("TrafficCar")) hit::HurtTrafficCar(*other, static_cast<int>(damage));
    platform::Destroy(gameObject());
}

MECHA_COMPONENT(PlayerBulletMover) {
    t.Field("Lifetime", &PlayerBulletMover::Lifetime);
    t.Field("Speed", &PlayerBulletMover::Speed);
    t.Field("damage", &PlayerBulletMover::damage);
    t.Op("OnParticleCollision", &PlayerBulletMover::OnParticleCollision);
}

}  // namespace game
