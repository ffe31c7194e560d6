/*
 * Ties a collider's lifetime to the physics world and answers geometric questions shared by the
 * shapes. Enabling adds the collider to the world; disabling or destroying removes it. The owning
 * body is looked up through the parents on each call rather than cached, so the result follows
 * changes in the hierarchy.
 */
#include "platform/physics/Collider.h"

#include <atomic>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace platform {

namespace {
// Atomic, so colliders constructed on different threads still get distinct order numbers.
std::atomic<std::uint64_t> g_nextColliderOrder{1};
}

Collider::Collider() : order_(g_nextColliderOrder++) {}

Collider::~Collider() {
    // Does nothing once the proxy is gone or no engine is current, as may happen during shutdown.
    if (proxy_ && Engine::HasCurrent())
        if (PhysicsWorld* w = gameObject()->engine().FindSystem<PhysicsWorld>()) w->RemoveCollider(*this);
}

void Collider::OnEnable() { engine().System<PhysicsWorld>().AddCollider(*this); }

void Collider::OnDisable() {
    if (PhysicsWorld* w = engine().FindSystem<PhysicsWorld>()) w->RemoveCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (isCharacterController()) return nullptr;
    // Starts at the collider's own object, so the nearest body wins. A body without a proxy is
    // passed over and the search goes on upwards.
    for (const Transform* t = transform(); t; t = t->parent())
        for (const auto& comp : t->gameObject()->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->alive() && rb->proxy_) return rb;
    return nullptr;
}

bool Collider::isStatic(bool includeKinematic) const {
    if (isCharacterController()) return false;
    Rigidbody* rb = attachedRigidbody();
    return !rb || (includeKinematic && rb->isKinematic);
}

int Collider::layer() const { return gameObject()->layer; }

Vector3 Collider::worldCenter() const {
    return center == Vector3(0) ? transform()->position() : transform()->TransformPoint(center);
}

Quaternion Collider::worldRotation() const { return transform()->rotation(); }

Vector3 Collider::ClosestPoint(const Vector3& p) const {
    if (auto* box = dynamic_cast<const BoxCollider*>(this)) {
        const Quaternion q = worldRotation();
        // Rotates the point into the box's axes without undoing scale, because the half extents
        // are already in world units.
        const Vector3 local = glm::inverse(q) * (p - worldCenter());
        const Vector3 h = box->worldHalfExtents();
        return worldCenter() + q * glm::clamp(local, -h, h);
    }
    if (auto* sphere = dynamic_cast<const SphereCollider*>(this)) {
        const Vector3 d = p - worldCenter();
        const float len = glm::length(d);
        // A point at the exact centre takes the first branch, which also avoids dividing by zero.
        return len <= sphere->worldRadius() ? p : worldCenter() + d * (sphere->worldRadius() / len);
    }
    float radius = 0, half = 0;
    Vector3 axis = math::kUp;
    if (auto* cap = dynamic_cast<const CapsuleCollider*>(this)) {
        radius = cap->worldRadius();
        half = cap->worldHeight() * 0.5f - radius;
        axis = cap->worldAxis();
    } else if (auto* cc = dynamic_cast<const CharacterController*>(this)) {
        radius = cc->worldRadius();
        half = cc->worldHeight() * 0.5f - radius;
    } else {
        // Other shapes are answered by their world bounds, not their exact surface.
        const Bounds b = bounds();
        return glm::clamp(p, b.min, b.max);
    }
    // Nearest point of the capsule's core segment, then out by the radius.
    const Vector3 c = worldCenter();
    // With half = 0.5 and radius = 0.5, a point 2 above the centre clamps to 0.5 on the axis, and
    // the result lies 1 above the centre.
    const Vector3 onAxis = c + axis * math::Clamp(glm::dot(p - c, axis), -half, half);
    const Vector3 d = p - onAxis;
    const float len = glm::length(d);
    return len <= radius ? p : onAxis + d * (radius / len);
}

}  // namespace platform
