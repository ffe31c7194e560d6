/*
 * Does its work once, in Start: finds the colliders in reach, pushes their bodies, then schedules
 * the object's removal. Nothing runs per frame, so radius and power must be set before Start.
 */
#include "player/DestroyBlastEnemies.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace game {

void DestroyBlastEnemies::Start() {
    const platform::Vector3 centre = transform()->position();
    // The body is looked up on the collider's own object; colliders without one there are skipped.
    for (platform::Collider* collider : platform::Physics::OverlapSphere(centre, radius))
        if (auto* body = collider->gameObject()->GetComponent<platform::Rigidbody>())
            body->AddExplosionForce(power, centre, radius, kUpwardsModifier, platform::ForceMode::Force);
    platform::Destroy(gameObject(), kLifetime);
}

void DestroyBlastEnemies::Destroy() { platform::Destroy(gameObject()); }

MECHA_COMPONENT(DestroyBlastEnemies) {
    t.Field("radius", &DestroyBlastEnemies::radius);
    t.Field("power", &DestroyBlastEnemies::power);
    t.Op("Destroy", &DestroyBlastEnemies::Destroy);
}

}  // namespace game
