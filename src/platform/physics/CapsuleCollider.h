#pragma once
// A capsule: `height` is the full length tip to tip (at least 2 × radius),
// along the local axis `direction` (0 = X, 1 = Y, 2 = Z).
#include "platform/physics/Collider.h"

namespace platform {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    ColliderShape shape() const override { return ColliderShape::Capsule; }
    float worldRadius() const;
    float worldHeight() const;  // full length, never below 2 × worldRadius()
    Vector3 worldAxis() const;  // unit vector along the capsule in world space
    Bounds bounds() const override;
};

}  // namespace platform
