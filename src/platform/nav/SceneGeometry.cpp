#include "platform/nav/SceneGeometry.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace platform {

namespace {
constexpr float kUprightCos = 0.99f;  // a capsule this close to vertical is walled as a cylinder

// A walker's own body (a robot on a kinematic rigid body) is not scenery: walled
// off, it would stand in a hole of its own. An obstacle's collider is left to the
// obstacle, which cuts the mesh only while it is enabled.
bool NavigatesItself(const GameObject& go) {
    return go.GetComponent<NavMeshAgent>() || go.GetComponent<NavMeshObstacle>();
}
bool LeftToNavigation(const Collider& c) {
    if (NavigatesItself(*c.gameObject())) return true;
    const Rigidbody* rb = c.attachedRigidbody();
    return rb && NavigatesItself(*rb->gameObject());
}
}  // namespace

NavMeshGeometry GatherStaticGeometry(Engine& engine) {
    NavMeshGeometry g;
    // Kinematic bodies only move when told to: they count as scenery.
    for (Collider* c : StaticColliders(engine, true)) {
        // The physics world reads flags at its next step; a change since counts now.
        if (c->isTrigger || !c->isActiveAndEnabled() || LeftToNavigation(*c)) continue;
        switch (c->shape()) {
            case ColliderShape::Box: {
                const auto& box = static_cast<const BoxCollider&>(*c);
                g.AddBox(c->worldCenter(), box.worldHalfExtents(), c->worldRotation());
                break;
            }
            case ColliderShape::Sphere: {
                const float r = static_cast<const SphereCollider&>(*c).worldRadius();
                g.AddCylinder(c->worldCenter(), r, r);
                break;
            }
            case ColliderShape::Capsule: {
                const auto& cap = static_cast<const CapsuleCollider&>(*c);
                const float r = cap.worldRadius(), half = 0.5f * cap.worldHeight();
                const Vector3 axis = cap.worldAxis();
                if (std::fabs(axis.y) >= kUprightCos) g.AddCylinder(c->worldCenter(), r, half);
                else g.AddBox(c->worldCenter(), {r, r, half}, math::LookRotation(axis, std::fabs(axis.y) > 0.9f ? math::kRight : math::kUp));
                break;
            }
            case ColliderShape::Mesh: {
                const auto& mesh = static_cast<const MeshCollider&>(*c);
                if (!mesh.Validate().empty()) break;  // the physics world has reported it
                g.AddMesh(mesh.WorldVertices(), mesh.triangles, Matrix4{1.0f});
                break;
            }
        }
    }
    return g;
}

}  // namespace platform
