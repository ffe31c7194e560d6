#pragma once
// Camera shake. ShakeCamera(power, duration) starts a shake: every frame,
// while `shakeTimer` is not below 0, the object steps by a random point of the
// unit circle scaled by `shakeAmount` in world X and Y (Z stays), and the
// timer runs down by the frame time. The steps add up and nothing moves the
// object back: a camera rig that follows its target puts it back in place.
// A new shake during a shake replaces both values. The step is taken late in
// the frame, after a follow camera has placed the rig, so the rig does not
// undo it; no step is taken while the frame time is 0 (a paused game does not
// drift).
#include "platform/core/Behaviour.h"

namespace game {

class ShakeObject : public platform::Behaviour {
public:
    float shakeTimer = 0;   // seconds of shaking left
    float shakeAmount = 0;  // radius of each frame's random step

    void ShakeCamera(float shakePower, float shakeDuration);

    void LateUpdate() override;
};

}  // namespace game
