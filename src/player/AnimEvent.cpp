/*
 * Copies the projectile template at the spawn point, gives the copy its launch velocity and
 * registers the component's fields and operations by name.
 */
#include "player/AnimEvent.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/Rigidbody.h"

namespace game {

void AnimEvent::EnemyShoot() {
    if (!bulletSpawnPoint) return;
    const platform::Transform& at = *bulletSpawnPoint;
    platform::GameObject* shot = platform::Instantiate(*bulletParticle, at.position(), at.rotation());
    // Looked up on the copied object itself, so the template needs its Rigidbody there, or the
    // call throws after the copy is made.
    auto* body = shot->GetComponent<platform::Rigidbody>();
    if (!body) throw platform::MissingReference("no Rigidbody on the shot " + shot->Path());
    body->velocity = at.forward() * bulletSpeed;
}

MECHA_COMPONENT(AnimEvent) {
    using C = AnimEvent;
    t.Field("bulletParticle", &C::bulletParticle);
    t.Field("bulletSpawnPoint", &C::bulletSpawnPoint);
    t.Field("bulletSpeed", &C::bulletSpeed);
    t.Op("EnemyShoot", &C::EnemyShoot);
    t.Op("DoubleGallop", &C::DoubleGallop);
    t.Op("EnemyShoot_Left", &C::EnemyShoot_Left);
    t.Op("DragonRoar", &C::DragonRoar);
    t.Op("DragonFly", &C::DragonFly);
}

}  // namespace game
