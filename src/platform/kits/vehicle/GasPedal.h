#pragma once
// The car's on-screen gas pedal. Held (by a finger, or by code through
// Press/Release as the boost does) it pushes the throttle: `value()` rises
// from 0 to 1 over `rampTime` seconds of game time, as a foot going down,
// and drops to 0 at once on release. While pressed the pedal's object is
// drawn at `pressedScale` of its size.
#include "platform/core/Math.h"
#include "platform/kits/vehicle/HoldButton.h"

namespace platform {

class GasPedal : public HoldButton {
public:
    float rampTime = 0.25f;     // seconds from released to full throttle (0: at once)
    float pressedScale = 0.9f;  // size while held, as a fraction of the resting size

    // The throttle this pedal gives, 0..1.
    float value() const { return isPressed() ? value_ : 0.0f; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    float value_ = 0;
    Vector3 restScale_{1};
    bool shownPressed_ = false;
};

}  // namespace platform
