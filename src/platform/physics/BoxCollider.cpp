/*
 * Turns the box's local size into world-space geometry: scaled half extents give eight rotated
 * corners, and the corners give the axis-aligned bounds.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/PhysicsInternal.h"

namespace platform {

Vector3 BoxCollider::worldHalfExtents() const { return glm::abs(size * transform()->lossyScale()) * 0.5f; }

std::array<Vector3, 8> BoxCollider::WorldCorners() const {
    const Vector3 h = worldHalfExtents();
    const Vector3 c = worldCenter();
    const Quaternion q = worldRotation();
    std::array<Vector3, 8> out;
    // Each bit of i picks one sign: i = 5 (binary 101) gives +x, -y, +z.
    for (int i = 0; i < 8; ++i)
        out[static_cast<std::size_t>(i)] =
            c + q * Vector3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
    return out;
}

Bounds BoxCollider::bounds() const {
    return Bounds::Around(WorldCorners());
}

MECHA_COMPONENT(BoxCollider) {
    phys::ColliderFields(t);
    t.Field("size", &BoxCollider::size);
}

}  // namespace platform
