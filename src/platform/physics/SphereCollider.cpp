/*
 * Derives a sphere's world-space radius and enclosing box from its transform, and registers its
 * radius beside the shared collider fields.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/PhysicsInternal.h"

namespace platform {

float SphereCollider::worldRadius() const {
    const Vector3 s = glm::abs(transform()->lossyScale());
    // Radius -0.5 under scale (1, -3, 2) gives 1.5.
    return std::fabs(radius) * std::max({s.x, s.y, s.z});
}

Bounds SphereCollider::bounds() const {
    const Vector3 c = worldCenter();
    const Vector3 r(worldRadius());
    return {c - r, c + r};
}

MECHA_COMPONENT(SphereCollider) {
    phys::ColliderFields(t);
    t.Field("radius", &SphereCollider::radius);
}

}  // namespace platform
