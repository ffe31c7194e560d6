#pragma once
// A sphere of `radius` at `center`; scaled by the largest axis of the object's scale.
#include "platform/physics/Collider.h"

namespace platform {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    ColliderShape shape() const override { return ColliderShape::Sphere; }
    float worldRadius() const;
    Bounds bounds() const override;
};

}  // namespace platform
