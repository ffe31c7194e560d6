#pragma once
// A simulated body. Its colliders (on this object and on children without a
// body of their own) form one compound shape; the body's origin is this
// object's position.
//
// The fields are the body's state: writing `velocity`, `mass` or
// `isKinematic` takes effect at the next physics step; after each step
// `velocity` and `angularVelocity` hold the simulated values and the
// transform holds the simulated pose. Moving the transform of a dynamic body
// teleports it.
//
// Drag: each step velocity *= 1 / (1 + drag × step) (the same for angular
// drag), so drag 0 keeps speed and larger values slow the body smoothly.
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace platform {

class PhysicsWorld;
struct BodyProxy;

enum class ForceMode {
    Force,           // mass × distance / time², applied over the step: Δv = F × step ÷ mass
    Acceleration,    // distance / time², over the step, mass ignored: Δv = a × step
    Impulse,         // mass × distance / time, at once: Δv = I ÷ mass
    VelocityChange,  // distance / time, at once, mass ignored: Δv = v
};

// Per-axis freezes, combinable as bit flags (world axes).
enum RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

class Rigidbody : public Behaviour {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    int constraints = RigidbodyConstraints::None;
    Vector3 velocity{0};
    Vector3 angularVelocity{0};  // radians per second, world axes

    // Forces. Force and Acceleration accumulate until the next step;
    // Impulse and VelocityChange change `velocity` at once. Frozen axes and
    // kinematic bodies ignore them.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // A push away from `explosionPosition`, scaled down linearly from full at
    // the centre to nothing at `explosionRadius` (radius 0: no falloff). The
    // direction is taken from a point `upwardsModifier` below the centre, so
    // positive values lift bodies. Distances are measured to the nearest
    // point of the body's colliders (its position when it has none).
    void AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    // Kinematic movement: the body goes to the pose at the next step,
    // pushing dynamic bodies on its way. On a dynamic body it teleports.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    Vector3 position() const;  // the transform's world position
    Quaternion rotation() const;

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    // Velocity of the body at a world point (linear plus angular part).
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Collider;
    BodyProxy* proxy_ = nullptr;
    Vector3 force_{0};          // accumulated for the next step (already × 1 / mass where the mode says)
    Vector3 acceleration_{0};
    Vector3 torque_{0};
    Vector3 angularAcceleration_{0};
    Vector3 torqueImpulse_{0};
    Vector3 angularVelocityChange_{0};
    bool hasMoveTarget_ = false;
    bool hasRotationTarget_ = false;
    Vector3 moveTarget_{0};
    Quaternion rotationTarget_{1, 0, 0, 0};
    bool sleepRequested_ = false;
    bool wakeRequested_ = false;
};

}  // namespace platform
