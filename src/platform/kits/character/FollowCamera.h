#pragma once
// A third-person camera that orbits its target: it stays `distance` metres
// behind the target on the ground plane and `height` metres above it, looks
// at a point `lookHeight` above the target, and swings round the target with
// the orbit axis ("Mouse X": a drag across the screen or the mouse). Its
// position follows with exponential smoothing; a wall between the target and
// the camera pulls the camera in front of the wall at once, so the view never
// goes through scenery.
//
// The orbit starts behind the target, and again whenever the target changes
// (SetTarget) or the camera is switched on: the camera then snaps into place
// rather than sweeping across the city.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace platform {

class FollowCamera : public Behaviour {
public:
    Ref<Transform> target;
    float distance = 6.0f;      // behind the target, on the ground plane
    float height = 2.5f;        // camera above the target's position
    float lookHeight = 1.5f;    // the point looked at, above the target's position
    float smoothing = 10.0f;    // how fast the camera closes in, per second; 0 snaps
    std::string orbitAxis = "Mouse X";  // empty: no orbit
    float orbitSensitivity = 3.0f;      // degrees per unit of the orbit axis
    bool avoidCollisions = true;
    int collisionMask = ~0;             // layers that pull the camera in
    float collisionPadding = 0.2f;      // kept between the camera and a wall

    // Follows another object from now on, snapping behind it.
    void SetTarget(GameObject* object);
    void SetTarget(Transform* newTarget);
    // Puts the camera behind the target now.
    void SnapBehindTarget();

    // The orbit angle about the vertical axis, degrees.
    float yaw() const { return yaw_; }

    void OnEnable() override;
    void LateUpdate() override;

private:
    Vector3 LookPoint(const Transform& t) const;
    Vector3 Unobstructed(const Transform& t) const;
    Vector3 PulledIn(const Transform& t, const Vector3& wanted) const;

    float yaw_ = 0;
    bool placed_ = false;
    const Transform* placedFor_ = nullptr;
};

}  // namespace platform
