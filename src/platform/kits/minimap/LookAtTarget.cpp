/*
 * Turns an object toward a target by rotation alone. LateUpdate passes the frame time to Turn,
 * which does nothing without a target and otherwise either snaps or eases to the facing.
 */
#include "platform/kits/minimap/LookAtTarget.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace platform {

void LookAtTarget::SetTarget(GameObject* newTarget) { target = newTarget ? &newTarget->transform() : nullptr; }

void LookAtTarget::LateUpdate() { Turn(engine().time().deltaTime); }

void LookAtTarget::Turn(float deltaTime) {
    const Transform* aim = target.get();
    if (!aim) return;
    Transform& self = *transform();
    const Vector3 toTarget = aim->position() - self.position();
    if (glm::length(toTarget) < math::kEpsilon) return;  // on top of it: no direction to face
    // A zero-length up gives no direction to level by, so world up stands in.
    const Vector3 worldUp = glm::length(up) < math::kEpsilon ? math::kUp : up;
    const Quaternion facing = math::LookRotation(toTarget, worldUp);
    // A NaN or infinite speed snaps too, which keeps it out of the exponential below.
    if (turnSpeed <= 0 || !std::isfinite(turnSpeed)) {
        self.SetRotation(facing);
        return;
    }
    // Exponential easing: the same path whatever the frame rate.
    const float t = 1.0f - std::exp(-turnSpeed * std::max(deltaTime, 0.0f));
    // With turnSpeed 2 and a 0.5 s step, t is 1 - e^-1, so about 63% of the remaining turn is
    // made.
    self.SetRotation(math::Slerp(self.rotation(), facing, t));
}

}  // namespace platform

using platform::LookAtTarget;
MECHA_COMPONENT(LookAtTarget) {
    t.Priority(LookAtTarget::kLateOrder);
    t.Field("target", &LookAtTarget::target);
    t.Field("turnSpeed", &LookAtTarget::turnSpeed);
    t.Field("up", &LookAtTarget::up);
    t.Op("SetTarget", &LookAtTarget::SetTarget);
}
