#pragma once
// Keeps its object (a camera rig, a turret head, a car's wheels) turned
// toward a target, every LateUpdate, after the frame's movement. With
// turnSpeed 0 it faces the target at once; otherwise it eases toward it,
// closing about turnSpeed × (the remaining angle) per second, so it never
// overshoots. `up` is the direction its top keeps as near as it can.
// Disabled, it stands still; other code switches it on and off.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace platform {

class LookAtTarget : public Behaviour {
public:
    static constexpr int kLateOrder = 500;  // after followers move the rig, before the mini-map

    Ref<Transform> target;
    float turnSpeed = 0;
    Vector3 up{0, 1, 0};

    void SetTarget(GameObject* newTarget);
    // Turns now as one LateUpdate of `deltaTime` would.
    void Turn(float deltaTime);

    void LateUpdate() override;
};

}  // namespace platform
