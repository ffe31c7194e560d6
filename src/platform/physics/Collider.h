#pragma once
// Base of every collision volume. A collider on an object with a Rigidbody, or
// under a parent that has one, is part of that body; a collider with no body
// above it is static scenery. A trigger collider reports overlaps
// (OnTriggerEnter/Stay/Exit) and blocks nothing.
//
// Contacts are delivered to every component of the collider's object and of
// its rigid body's object (when that is another object). Trigger and
// collision events need at least one rigid body (kinematic counts) or
// character controller in the pair: two static colliders never report.
//
// The collider joins the physics world when it becomes active and enabled and
// leaves it (sending the exits of its contacts at once) when it stops being so.
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/physics/Bounds.h"

namespace platform {

class Rigidbody;
class PhysicsWorld;
struct ColliderProxy;

enum class ColliderShape { Box, Sphere, Capsule, Mesh };

class Collider : public Behaviour {
public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;
    Vector3 center{0};  // offset of the volume in the object's local space

    virtual ColliderShape shape() const = 0;

    // The rigid body this collider moves with: the nearest active, enabled
    // Rigidbody on this object or a parent; null for static scenery.
    Rigidbody* attachedRigidbody() const;
    // True for scenery that never moves by simulation: no rigid body above it
    // and not a character controller. With `includeKinematic`, colliders of
    // kinematic bodies count as static too.
    bool isStatic(bool includeKinematic = false) const;
    virtual bool isCharacterController() const { return false; }
    int layer() const;  // the object's layer

    // The volume's pose in the world: the object's transform with `center`
    // applied (scale is applied by each shape to its own sizes).
    Vector3 worldCenter() const;
    Quaternion worldRotation() const;
    // World-space box around the volume.
    virtual Bounds bounds() const = 0;
    // The nearest point of the volume to `p` (p itself when inside).
    Vector3 ClosestPoint(const Vector3& p) const;

    // Creation order: contacts, overlaps and debug lists are sorted by it.
    std::uint64_t creationOrder() const { return order_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class CharacterController;
    std::uint64_t order_;
    ColliderProxy* proxy_ = nullptr;
};

}  // namespace platform
