#pragma once
// What a collision callback receives: the other side of the contact, as seen
// from the receiving component.
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
    Vector3 point{0};   // world position, on the other collider's surface
    Vector3 normal{0};  // unit, pointing from the other collider towards this one
    float separation = 0;  // negative when the volumes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other collider's body, null for scenery
    // The touched object: the object owning the other body's Rigidbody, or
    // the other collider's own object when it has no body.
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;  // gameObject's transform
    // Velocity of the other side relative to this one when the contact was
    // measured (before the step resolved it); its length is the impact speed.
    Vector3 relativeVelocity{0};
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts.at(static_cast<std::size_t>(i)); }
};

}  // namespace platform
