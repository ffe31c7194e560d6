/*
 * Drives a zombie from three sides. Update picks the target and chases it, the collision callbacks
 * stop and resume that chase through `isInRange`, and ReduceEnemyHealth sets `dead`, which ends
 * both chasing and new attacks. The animator is steered through the "Walk" flag and the "Attack",
 * "Hit" and "Death" triggers.
 */
#include "enemies/ZombieAI.h"

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace game {

namespace {
bool TouchesPlayer(const platform::Collision& collision) {
    // Tests the object that holds the touched collider, so a collider on a child object needs the
    // tag itself.
    return collision.collider->gameObject()->CompareTag("Player");
}
}  // namespace

void ZombieAI::Start() {
    agent = GetComponent<platform::NavMeshAgent>();
    anim = GetComponent<platform::Animator>();
    instance = this;
}

void ZombieAI::Update() {
    platform::GameObject* form = kill::ActivePlayer();
    // Refreshed every frame, so a form that was removed is not kept as target.
    target = form ? &form->transform() : nullptr;
    bool chase = false;
    if (form) {
        const platform::Vector3 to = target->position() - transform()->position();
        // `isInRange` means "not touching the player"; distance is the first test. A maxRange of
        // 225 reaches just under 15 units.
        chase = glm::dot(to, to) < maxRange && isInRange && !dead;
    }
    if (chase) {
        anim->SetBool("Walk", true);
        agent->SetDestination(target->position());
    } else if (!continousAttack && !dead) {
        // Skipped when dead or while `continousAttack` is set, leaving "Walk" as it was.
        anim->SetBool("Walk", false);
    }
}

void ZombieAI::OnCollisionEnter(const platform::Collision& collision) {
    if (!TouchesPlayer(collision)) return;
    // Holds off the chase in Update until OnCollisionExit sets it again.
    isInRange = false;
    anim->SetBool("Walk", false);
    if (!dead) anim->SetTrigger("Attack");
}

void ZombieAI::OnCollisionExit(const platform::Collision& collision) {
    if (!TouchesPlayer(collision)) return;
    isInRange = true;
    anim->SetBool("Walk", true);
}

void ZombieAI::ReduceEnemyHealth(float damage) {
    enemyHealth -= damage;
    const float h = enemyHealth;
    // Tests the health left after the hit: from 5200, a hit of 100 leaves 5100 and draws no blood,
    // and a further 200 leaves 4900 and does. A remainder between 0 and 1 takes neither branch.
    if (h >= bleedFrom && h <= bleedUpTo) {
        steps_.Run(*this, "bloodeffect", [&] {
            const platform::Transform& at = kill::Child(*transform(), bloodPoint);
            kill::SpawnFor(bloodeffect, at.position(), at.rotation(), bloodLifetime);
        });
        steps_.Run(*this, "anim", [&] { anim->SetTrigger("Hit"); });
    } else if (h <= 0 && !dead) {
        // Set before the steps, so a further hit at or below 0 does not pay again.
        dead = true;
        steps_.Run(*this, "kill report", [&] { kill::Pay(destroyPoints); });
        steps_.Run(*this, "anim", [&] { anim->SetTrigger("Death"); });
        steps_.Run(*this, "mini-map marker", [&] { kill::RemoveMarker(*gameObject()); });
        // The delay keeps the body in place for 3 s while the death animation plays.
        platform::Destroy(gameObject(), removeDelay);
    }
}

MECHA_COMPONENT(ZombieAI) {
    t.Field("agent", &ZombieAI::agent);
    t.Field("anim", &ZombieAI::anim);
    t.Field("target", &ZombieAI::target);
    t.Field("enemyHealth", &ZombieAI::enemyHealth);
    t.Field("maxRange", &ZombieAI::maxRange);
    t.Field("bloodeffect", &ZombieAI::bloodeffect);
    t.Field("destroyPoints", &ZombieAI::destroyPoints);
    t.Field("isInRange", &ZombieAI::isInRange);
    t.Field("continousAttack", &ZombieAI::continousAttack);
    t.Field("dead", &ZombieAI::dead);
    t.Op("ReduceEnemyHealth", &ZombieAI::ReduceEnemyHealth);
}

}  // namespace game
