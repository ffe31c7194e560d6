/*
 * Places the camera from an orbit angle of its own: a snap copies the target's yaw into it, and
 * afterwards the orbit axis alone changes it, so a turning target does not swing the view. Each
 * late update finds the unobstructed spot, eases towards it, pulls the result in front of
 * obstacles and then aims at the look point. placed_ and placedFor_ choose between easing and a
 * fresh snap.
 */
#include "platform/kits/character/FollowCamera.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

void FollowCamera::SetTarget(GameObject* object) { SetTarget(object ? &object->transform() : nullptr); }

void FollowCamera::SetTarget(Transform* newTarget) {
    target = newTarget;
    placed_ = false;
    if (newTarget) SnapBehindTarget();
}

void FollowCamera::SnapBehindTarget() {
    const Transform* t = target.get();
    if (!t) return;
    yaw_ = t->eulerAngles().y;
    const Vector3 at = PulledIn(*t, Unobstructed(*t));
    transform()->SetPosition(at);
    transform()->LookAt(LookPoint(*t));
    placed_ = true;
    placedFor_ = t;
}

void FollowCamera::OnEnable() { placed_ = false; }

Vector3 FollowCamera::LookPoint(const Transform& t) const { return t.position() + Vector3{0, lookHeight, 0}; }

Vector3 FollowCamera::Unobstructed(const Transform& t) const {
    return t.position() + math::Euler(0, yaw_, 0) * Vector3{0, 0, -distance} + Vector3{0, height, 0};
}

// The cast starts at the look point and runs collisionPadding past the wanted spot, so a wall just
// behind the camera counts too: with padding 0.2 and a wanted spot 6 m out, a wall at 6.1 m puts
// the camera at 5.9 m.
Vector3 FollowCamera::PulledIn(const Transform& t, const Vector3& wanted) const {
    if (!avoidCollisions) return wanted;
    const Vector3 from = LookPoint(t);
    const Vector3 ray = wanted - from;
    const float length = glm::length(ray);
    // A wanted spot on the look point gives no direction, and the division below needs a length
    // above zero.
    if (length < 1e-4f) return wanted;
    const Vector3 dir = ray / length;
    PhysicsWorld& world = engine().System<PhysicsWorld>();
    const Transform* root = &t;
    while (root->parent()) root = root->parent();
    for (const RaycastHit& hit : world.RaycastAll(from, dir, length + collisionPadding, collisionMask, QueryTriggers::Ignore)) {
        // The target's own colliders (and what it carries) never block its camera.
        if (hit.transform && (hit.transform == root || hit.transform->IsChildOf(root))) continue;
        return from + dir * std::max(0.0f, hit.distance - collisionPadding);
    }
    return wanted;
}

void FollowCamera::LateUpdate() {
    const Transform* t = target.get();
    if (!t) return;
    // Comparing with placedFor_ also catches a target field assigned directly, without SetTarget.
    if (!placed_ || placedFor_ != t) {
        SnapBehindTarget();
        return;
    }
    if (!orbitAxis.empty()) yaw_ = math::Repeat(yaw_ + Input::GetAxis(orbitAxis) * orbitSensitivity, 360.0f);

    const float dt = engine().time().deltaTime;
    const Vector3 wanted = Unobstructed(*t);
    Vector3 at = wanted;
    if (smoothing > 0) {
        // Smooth only the free position; the pull-in below applies at once.
        const Vector3 current = transform()->position();
        // The exponential makes the easing independent of frame rate: at smoothing 10 a 0.02 s
        // frame covers about 18% of the gap, the same as two frames of 0.01 s.
        const float k = 1.0f - std::exp(-smoothing * dt);
        at = current + (wanted - current) * k;
        // Keep the orbit distance while closing in, so smoothing never cuts a corner through the target.
        Vector3 flat = at - t->position();
        flat.y = 0;
        if (glm::length(flat) > 1e-4f) {
            // Only the angle and the height ease; the ground distance is restored in full each
            // frame, even after a wall had pulled the camera in.
            flat = glm::normalize(flat) * distance;
            at = Vector3{t->position().x + flat.x, at.y, t->position().z + flat.z};
        }
    }
    transform()->SetPosition(PulledIn(*t, at));
    transform()->LookAt(LookPoint(*t));
}

}  // namespace platform

using platform::FollowCamera;
MECHA_COMPONENT(FollowCamera) {
    t.Field("target", &FollowCamera::target);
    t.Field("distance", &FollowCamera::distance);
    t.Field("height", &FollowCamera::height);
    t.Field("lookHeight", &FollowCamera::lookHeight);
    t.Field("smoothing", &FollowCamera::smoothing);
    t.Field("orbitAxis", &FollowCamera::orbitAxis);
    t.Field("orbitSensitivity", &FollowCamera::orbitSensitivity);
    t.Field("avoidCollisions", &FollowCamera::avoidCollisions);
    t.Field("collisionMask", &FollowCamera::collisionMask);
    t.Field("collisionPadding", &FollowCamera::collisionPadding);
    // SetTarget is overloaded, so the cast picks the GameObject version to register.
    t.Op("SetTarget", static_cast<void (FollowCamera::*)(platform::GameObject*)>(&FollowCamera::SetTarget));
    t.Op("SnapBehindTarget", &FollowCamera::SnapBehindTarget);
    // After every mover has moved its object this frame.
    t.Priority(100);
}
