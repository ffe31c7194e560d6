#pragma once
// A box: `size` along the object's local axes, centred at `center`.
#include <array>

#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider : public Collider {
public:
    Vector3 size{1};

    ColliderShape shape() const override { return ColliderShape::Box; }
    // World half extents along the box's own axes (size × |lossy scale| ÷ 2).
    Vector3 worldHalfExtents() const;
    // The eight corners in world space.
    std::array<Vector3, 8> WorldCorners() const;
    Bounds bounds() const override;
};

}  // namespace platform
