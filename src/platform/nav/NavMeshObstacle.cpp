/*
 * Turns the obstacle's local shape into a world volume and signs the component on and off with the
 * NavMeshSystem, which does the carving or crowd placement itself.
 */
#include "platform/nav/NavMeshObstacle.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/nav/NavMeshSystem.h"

namespace platform {

MECHA_COMPONENT(NavMeshObstacle) {
    t.Field("shape", &NavMeshObstacle::shape);
    t.Field("center", &NavMeshObstacle::center);
    t.Field("size", &NavMeshObstacle::size);
    t.Field("radius", &NavMeshObstacle::radius);
    t.Field("height", &NavMeshObstacle::height);
    t.Field("carving", &NavMeshObstacle::carving);
    t.Field("carvingMoveThreshold", &NavMeshObstacle::carvingMoveThreshold);
}

NavMeshCarve NavMeshObstacle::WorldShape() const {
    const Transform& tr = gameObject()->transform();
    const Vector3 scale = glm::abs(tr.lossyScale());
    NavMeshCarve c;
    c.center = tr.TransformPoint(center);
    // Any value other than Capsule is treated as a box.
    if (shape == Capsule) {
        c.shape = NavMeshCarve::Shape::Cylinder;
        // Radius 0.5 under scale (2, 1, 3) gives 1.5, so the upright cylinder stays round.
        c.radius = std::fabs(radius) * std::max(scale.x, scale.z);
        c.halfHeight = 0.5f * std::fabs(height) * scale.y;
    } else {
        c.shape = NavMeshCarve::Shape::Box;
        c.halfExtents = 0.5f * glm::abs(size) * scale;
        c.rotation = tr.rotation();
    }
    return c;
}

void NavMeshObstacle::OnEnable() {
    system_ = &engine().System<NavMeshSystem>();
    system_->AddObstacle(*this);
}

void NavMeshObstacle::OnDisable() {
    // The pointer is null if the system was destroyed first, as its destructor clears it.
    if (system_) system_->RemoveObstacle(*this);
    system_ = nullptr;
}

}  // namespace platform
