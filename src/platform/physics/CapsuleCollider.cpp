/*
 * Computes a capsule's world-space radius, length, axis and bounds from its local fields and the
 * object's scale. The length is clamped against the radius, so the bounds can treat the shape as a
 * core segment grown by a sphere.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/PhysicsInternal.h"

namespace platform {

namespace {
// Values other than 0 and 2 fall back to Y, so the result is a valid vector index.
int Axis(int direction) { return direction == 0 || direction == 2 ? direction : 1; }
}  // namespace

float CapsuleCollider::worldRadius() const {
    const Vector3 s = glm::abs(transform()->lossyScale());
    const int a = Axis(direction);
    float across = 0;
    for (int i = 0; i < 3; ++i)
        if (i != a) across = std::max(across, s[i]);
    return std::fabs(radius) * across;
}

float CapsuleCollider::worldHeight() const {
    const Vector3 s = glm::abs(transform()->lossyScale());
    return std::max(std::fabs(height) * s[Axis(direction)], 2 * worldRadius());
}

Vector3 CapsuleCollider::worldAxis() const {
    Vector3 local(0);
    local[Axis(direction)] = 1;
    return worldRotation() * local;
}

Bounds CapsuleCollider::bounds() const {
    const Vector3 c = worldCenter();
    // Centre to end of the core segment: height 2 and radius 0.5 give 0.5.
    const Vector3 tip = worldAxis() * (worldHeight() * 0.5f - worldRadius());
    const Vector3 r(worldRadius());
    return {glm::min(c - tip, c + tip) - r, glm::max(c - tip, c + tip) + r};
}

MECHA_COMPONENT(CapsuleCollider) {
    phys::ColliderFields(t);
    t.Field("radius", &CapsuleCollider::radius);
    t.Field("height", &CapsuleCollider::height);
    t.Field("direction", &CapsuleCollider::direction);
}

}  // namespace platform
