/*
 * Keeps a camera behind a moving target by closing a share of the remaining gap in heading,
 * position and field of view each frame. LateUpdate() decides whether to snap or ease, measures
 * the target's speed, has Place() move the camera, then sets the view from targetFov(). The target
 * position kept from the last frame feeds both the jump test and the speed estimate, so it is
 * renewed only at the end.
 */
#include "platform/kits/vehicle/CarCamera.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace platform {

namespace {

// The share of the way to close this frame for an exponential ease.
float Ease(float damping, float dt) { return damping <= 0 ? 1.0f : 1.0f - std::exp(-damping * dt); }

// Degrees about Y, 0 along +Z and 90 along +X. A target pointing straight up or down has no
// heading, and 0 stands in for it.
float Heading(const Transform& t) {
    const Vector3 f = t.forward();
    if (std::fabs(f.x) < math::kEpsilon && std::fabs(f.z) < math::kEpsilon) return 0;
    return std::atan2(f.x, f.z) * math::kRad2Deg;
}

}  // namespace

void CarCamera::SetFovRange(float minimum, float maximum) {
    if (minimum > maximum) {
        engine().log().Warning(Engine::Describe(this) + ": field-of-view range " + std::to_string(minimum) + " .. " +
                               std::to_string(maximum) + " is reversed; using it the right way round");
        std::swap(minimum, maximum);
    }
    minFov = minimum;
    maxFov = maximum;
}

// Halfway to fullFovSpeed gives the middle of the range: 15 of 30 m/s between 50 and 70 degrees
// yields 60. A fullFovSpeed of 0 or less selects maxFov and avoids the division.
float CarCamera::targetFov() const {
    const float share = fullFovSpeed > 0 ? math::Clamp01(speed_ / fullFovSpeed) : 1.0f;
    return math::LerpUnclamped(minFov, maxFov, share);
}

void CarCamera::OnEnable() {
    placed_ = false;
    speed_ = 0;
}

// Prefers the velocity of a Rigidbody on the target or above it; without one, the distance moved
// since the last frame over dt. A frame of zero length then counts as rest.
float CarCamera::MeasureSpeed(const Transform& t, float dt) {
    if (const Rigidbody* rb = t.gameObject()->GetComponentInParent<Rigidbody>()) return glm::length(rb->velocity);
    return dt > 0 ? glm::length(t.position() - lastTargetPosition_) / dt : 0.0f;
}

void CarCamera::Place(const Transform& t, float dt, bool snap) {
    const float heading = Heading(t);
    // DeltaAngle takes the short way round, so going from 350 to 10 degrees turns by 20 and not
    // back by 340.
    heading_ = snap ? heading : heading_ + math::DeltaAngle(heading_, heading) * Ease(rotationDamping, dt);
    const Quaternion yaw = math::AngleAxis(heading_, math::kUp);
    const Vector3 desired = t.position() + yaw * Vector3(0, height, -distance);
    Transform& self = *transform();
    self.SetPosition(snap ? desired : math::Lerp(self.position(), desired, Ease(followDamping, dt)));
    // Aim after moving, since the direction depends on the camera's new position.
    self.LookAt(t.position() + Vector3(0, lookHeight, 0));
}

void CarCamera::LateUpdate() {
    const Transform* t = target.get();
    if (!t) return;
    const float dt = Time::deltaTime();
    const bool snap = !placed_ || math::Distance(t->position(), lastTargetPosition_) > snapDistance;
    // A jump is not motion: 60 metres in one frame would otherwise read as an enormous speed and
    // throw the view wide open.
    speed_ = snap ? 0.0f : MeasureSpeed(*t, dt);
    Place(*t, dt, snap);

    if (Camera* camera = GetComponent<Camera>()) {
        const float fov = targetFov();
        camera->fieldOfView = snap ? fov : math::LerpUnclamped(camera->fieldOfView, fov, Ease(fovDamping, dt));
    }
    lastTargetPosition_ = t->position();
    placed_ = true;
}

MECHA_COMPONENT(CarCamera) {
    t.Field("target", &CarCamera::target);
    t.Field("distance", &CarCamera::distance);
    t.Field("height", &CarCamera::height);
    t.Field("lookHeight", &CarCamera::lookHeight);
    t.Field("followDamping", &CarCamera::followDamping);
    t.Field("rotationDamping", &CarCamera::rotationDamping);
    t.Field("minFov", &CarCamera::minFov);
    t.Field("maxFov", &CarCamera::maxFov);
    t.Field("fullFovSpeed", &CarCamera::fullFovSpeed);
    t.Field("fovDamping", &CarCamera::fovDamping);
    t.Field("snapDistance", &CarCamera::snapDistance);
}

}  // namespace platform
