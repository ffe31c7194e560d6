#pragma once
// The car's chase camera: it follows `target` from behind and above, turns
// with the car's heading, and looks at a point above the car. The Camera on
// the same object takes its field of view from the third-person range
// [minFov, maxFov]: minFov at rest, widening with speed to maxFov at
// fullFovSpeed. The game switches the range (a boost widens it, say) with
// SetFovRange; the view eases to the new range rather than jumping.
//
// Switched on (or when the car jumps further than snapDistance in a frame)
// the camera is placed behind the car at once, so a car that reappears
// elsewhere is not chased across the city.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace platform {

class Camera;

class CarCamera : public Behaviour {
public:
    Ref<Transform> target;
    float distance = 6;           // behind the target, metres
    float height = 2.5f;          // above the target
    float lookHeight = 1;         // the point looked at, above the target
    float followDamping = 6;      // how fast the position catches up, per second (0: rigid)
    float rotationDamping = 3;    // how fast the heading catches up, per second (0: rigid)
    float minFov = 50;            // degrees, at rest
    float maxFov = 70;            // degrees, at fullFovSpeed and above
    float fullFovSpeed = 30;      // m/s
    float fovDamping = 4;         // how fast the view eases to its field of view, per second (0: at once)
    float snapDistance = 50;      // a target jump longer than this places the camera anew

    void SetFovRange(float minimum, float maximum);
    // The field of view the camera eases towards at the target's speed now.
    float targetFov() const;
    float targetSpeed() const { return speed_; }

    void OnEnable() override;
    void LateUpdate() override;

private:
    float MeasureSpeed(const Transform& t, float dt);
    void Place(const Transform& t, float dt, bool snap);

    float heading_ = 0;  // degrees about Y
    float speed_ = 0;
    Vector3 lastTargetPosition_{0};
    bool placed_ = false;
};

}  // namespace platform
