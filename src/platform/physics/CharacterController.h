#pragma once
// A walking capsule moved by code, not by simulation. Move(delta) sweeps the
// capsule through the world: it slides along walls and floors, climbs steps
// up to `stepOffset`, walks up slopes up to `slopeLimit` degrees, and keeps
// `skinWidth` away from surfaces. The capsule stays upright whatever the
// object's rotation.
//
// Each collider it runs into is reported once per Move: components of the
// controller's object that derive from ControllerHitListener get
// OnControllerColliderHit(hit), and the operation "OnControllerColliderHit"
// is sent with the touched object as its argument.
//
// For contacts the controller counts as a kinematic body: triggers see it
// and dynamic bodies that hit it get collision callbacks.
#include "platform/physics/Collider.h"

namespace platform {

// Which sides of the capsule touched something during the last Move.
enum CollisionFlags : int {
    CollidedNone = 0,
    CollidedSides = 1,
    CollidedAbove = 2,
    CollidedBelow = 4,
};

class CharacterController;

struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;  // the collider's object
    Vector3 point{0};
    Vector3 normal{0};
    Vector3 moveDirection{0};
    float moveLength = 0;
};

class ControllerHitListener {
public:
    virtual ~ControllerHitListener() = default;
    virtual void OnControllerColliderHit(const ControllerColliderHit& hit) = 0;
};

class CharacterController : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    float slopeLimit = 45.0f;   // degrees
    float stepOffset = 0.3f;    // metres
    float skinWidth = 0.08f;
    float minMoveDistance = 0.001f;

    ColliderShape shape() const override { return ColliderShape::Capsule; }
    bool isCharacterController() const override { return true; }
    Bounds bounds() const override;

    // Moves by `motion` (metres, world space); returns the collision flags.
    int Move(const Vector3& motion);
    // Walks at `speed` (metres per second, Y ignored) with gravity; returns isGrounded.
    bool SimpleMove(const Vector3& speed);

    bool isGrounded() const { return (flags_ & CollidedBelow) != 0; }
    int collisionFlags() const { return flags_; }
    Vector3 velocity() const { return velocity_; }  // of the last Move

    float worldRadius() const;
    float worldHeight() const;

private:
    friend class PhysicsWorld;
    int flags_ = CollidedNone;
    Vector3 velocity_{0};
    float fallSpeed_ = 0;  // SimpleMove's gravity
};

}  // namespace platform
