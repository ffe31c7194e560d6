#pragma once
// The helicopter's chase camera: it hangs `distance` metres behind the
// target's heading and `height` metres above it, looking at a point
// `lookHeight` above the target, and swings after the craft with
// exponential smoothing as it turns and climbs. Switched on, or given a new
// target, it snaps into place at once.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace platform {

class HelicopterCamera : public Behaviour {
public:
    Ref<Transform> target;
    float distance = 12.0f;
    float height = 5.0f;
    float lookHeight = 1.0f;
    float smoothing = 4.0f;  // per second; 0 snaps

    void SetTarget(GameObject* object);
    void SnapBehindTarget();

    void OnEnable() override;
    void LateUpdate() override;

private:
    Vector3 Wanted(const Transform& t) const;
    bool placed_ = false;
    const Transform* placedFor_ = nullptr;
};

}  // namespace platform
