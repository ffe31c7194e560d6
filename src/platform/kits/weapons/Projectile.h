#pragma once
// A shot in flight: a missile, a rocket, a fire blob. It flies along its
// forward direction at `speed`, turning towards `target` at up to `turnRate`
// degrees per second while it has one (a homing missile) and straight on
// when it has none, and explodes at its first contact or when `lifetime`
// runs out.
//
// Flight runs in the fixed step. A projectile with a non-kinematic Rigidbody
// is flown through its velocity; any other moves its transform (give it a
// kinematic Rigidbody so that contacts are reported). Each step the path
// ahead is also ray-checked, so a fast shot cannot pass through a thin wall
// between two steps.
//
// What it hits and what it ignores:
// - contacts with `source` (the object that fired), its children and its
//   parents are ignored, so a shot never hits the vehicle it leaves from;
// - trigger volumes are ignored unless `hitTriggers` is set (zones and
//   pickups must not swallow missiles);
// - everything else ends the flight.
//
// The explosion (once):
// 1. the object whose collider was hit, then each of its parents, receive
//    "ApplyDamage" with a DamageRecord of `damage` and `source`;
// 2. with `explosionRadius` > 0, every other object with a collider within
//    the radius (and its parents) receives `areaDamage` the same way, each
//    object once, the firing object spared;
// 3. a copy of `explosionTemplate` is spawned where it exploded and removed
//    after `explosionLifetime` seconds (0 keeps it);
// 4. the projectile removes itself.
//
// With `steerOnly` set it only flies and homes: no path check, no explosion
// at contact or at the end of its lifetime. The shot's own components decide
// what a contact does and when it ends (a game's missile with its own damage
// rules borrows the kit's homing this way).
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace platform {

class Collider;

class Projectile : public Behaviour {
public:
    float speed = 40.0f;      // metres per second
    float turnRate = 180.0f;  // degrees per second, while homing
    float lifetime = 5.0f;    // seconds of flight before it explodes in the air
    int damage = 25;
    int areaDamage = 0;
    float explosionRadius = 0.0f;
    Ref<GameObject> explosionTemplate;
    float explosionLifetime = 2.0f;
    bool hitTriggers = false;
    bool steerOnly = false;
    Ref<GameObject> target;  // homes on it while it exists and is active
    Ref<GameObject> source;  // the object that fired

    // Ends the flight where the projectile is, hitting nothing directly.
    void Explode();
    bool hasExploded() const { return exploded_; }
    float age() const { return age_; }

    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;

    // True when `object` belongs to `source` (itself, a child or a parent).
    bool IsFriendly(const GameObject& object) const;

private:
    void Hit(Collider& collider, const Vector3& point);
    void ExplodeAt(const Vector3& point, Collider* direct);
    Vector3 AimPoint(GameObject& aim) const;
    bool IsOwn(const Collider& c) const;

    float age_ = 0;
    bool exploded_ = false;
};

}  // namespace platform
