/*
 * Holds the game-facing side of a rigid body and records what the game asks of it. Enabling adds
 * the body to PhysicsWorld and disabling removes it. Forces, torques, move targets and sleep or
 * wake requests collect in fields until the fixed step takes them, while linear impulses change
 * velocity at once. The explosion and relative variants work out a world vector and pass it to
 * AddForce or AddTorque.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

Rigidbody::Rigidbody() = default;

// Only a body that still has a proxy is removed here, and the world is looked up with a null check
// because it may no longer exist.
Rigidbody::~Rigidbody() {
    if (proxy_)
        if (PhysicsWorld* w = gameObject()->engine().FindSystem<PhysicsWorld>()) w->RemoveBody(*this);
}

void Rigidbody::OnEnable() { engine().System<PhysicsWorld>().AddBody(*this); }

void Rigidbody::OnDisable() {
    if (PhysicsWorld* w = engine().FindSystem<PhysicsWorld>()) w->RemoveBody(*this);
}

namespace {
// Zeroes the world axes whose position is frozen, so an instant velocity change cannot move the
// body along them.
Vector3 Frozen(const Vector3& v, int c) {
    return Vector3(c & FreezePositionX ? 0 : v.x, c & FreezePositionY ? 0 : v.y, c & FreezePositionZ ? 0 : v.z);
}
}  // namespace

void Rigidbody::AddForce(const Vector3& f, ForceMode mode) {
    if (isKinematic) return;
    // The floor keeps the impulse division finite for a zero or negative mass. An impulse of 10 on
    // mass 2 adds 5 to velocity.
    const float m = std::max(mass, 1e-4f);
    switch (mode) {
        case ForceMode::Force: force_ += f; break;
        case ForceMode::Acceleration: acceleration_ += f; break;
        case ForceMode::Impulse: velocity += Frozen(f / m, constraints); break;
        case ForceMode::VelocityChange: velocity += Frozen(f, constraints); break;
    }
    wakeRequested_ = true;
}

void Rigidbody::AddRelativeForce(const Vector3& f, ForceMode mode) { AddForce(transform()->TransformDirection(f), mode); }

// Unlike in AddForce, every mode is stored, so angularVelocity reads the same right after the
// call.
void Rigidbody::AddTorque(const Vector3& t, ForceMode mode) {
    if (isKinematic) return;
    switch (mode) {
        case ForceMode::Force: torque_ += t; break;
        case ForceMode::Acceleration: angularAcceleration_ += t; break;
        case ForceMode::Impulse: torqueImpulse_ += t; break;
        case ForceMode::VelocityChange: angularVelocityChange_ += t; break;
    }
    wakeRequested_ = true;
}

void Rigidbody::AddRelativeTorque(const Vector3& t, ForceMode mode) { AddTorque(transform()->TransformDirection(t), mode); }

void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    // Distance to the nearest point of the body's colliders, or to its position.
    const Vector3 bodyPos = transform()->position();
    Vector3 nearest = bodyPos;
    float best = math::Distance(explosionPosition, bodyPos);
    // Child colliders attached to another body are skipped.
    for (Collider* c : gameObject()->GetComponentsInChildren<Collider>())
        if (c->isActiveAndEnabled() && c->attachedRigidbody() == this) {
            const Vector3 p = c->ClosestPoint(explosionPosition);
            const float d = math::Distance(explosionPosition, p);
            if (d < best) best = d, nearest = p;
        }
    float scale = 1;
    // Falloff is linear: radius 10 with the nearest point at 4 gives 0.6 of the force. A radius of
    // zero or less applies full force at any distance.
    if (explosionRadius > 0) {
        if (best > explosionRadius) return;
        scale = 1 - best / explosionRadius;
    }
    // The push comes from below the centre by the upwards modifier, which tilts it upwards.
    const Vector3 from = explosionPosition - Vector3(0, upwardsModifier, 0);
    Vector3 dir = math::Normalized(bodyPos - from);
    // A body exactly at the push origin has no direction, so it is pushed straight up.
    if (dir == Vector3(0)) dir = math::kUp;
    AddForce(dir * (explosionForce * scale), mode);
}

// The transform stays put here, so position() still returns the old pose; a later call replaces
// the target.
void Rigidbody::MovePosition(const Vector3& p) {
    moveTarget_ = p;
    hasMoveTarget_ = true;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    rotationTarget_ = glm::normalize(q);
    hasRotationTarget_ = true;
}

Vector3 Rigidbody::position() const { return transform()->position(); }
Quaternion Rigidbody::rotation() const { return transform()->rotation(); }

// Sleep and WakeUp cancel each other's request, so the later of the two calls holds.
void Rigidbody::Sleep() {
    sleepRequested_ = true;
    wakeRequested_ = false;
    velocity = angularVelocity = Vector3(0);
}

void Rigidbody::WakeUp() {
    wakeRequested_ = true;
    sleepRequested_ = false;
}

bool Rigidbody::IsSleeping() const {
    // A pending request counts as sleeping before Bullet has acted on it.
    if (sleepRequested_) return true;
    return proxy_ && proxy_->inWorld && proxy_->body->getActivationState() == ISLAND_SLEEPING;
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    // Spin (0,2,0) at offset (3,0,0) adds (0,0,-6).
    return velocity + glm::cross(angularVelocity, worldPoint - transform()->position());
}

MECHA_COMPONENT(Rigidbody) {
    t.Field("mass", &Rigidbody::mass);
    t.Field("drag", &Rigidbody::drag);
    t.Field("angularDrag", &Rigidbody::angularDrag);
    t.Field("useGravity", &Rigidbody::useGravity);
    t.Field("isKinematic", &Rigidbody::isKinematic);
    t.Field("constraints", &Rigidbody::constraints);
    t.Field("velocity", &Rigidbody::velocity);
    t.Field("angularVelocity", &Rigidbody::angularVelocity);
    t.Op("Sleep", &Rigidbody::Sleep);
    t.Op("WakeUp", &Rigidbody::WakeUp);
}

}  // namespace platform

