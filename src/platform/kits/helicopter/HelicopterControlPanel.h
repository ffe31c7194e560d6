#pragma once
// The helicopter's on-screen controls, on its control canvas: the up and
// down buttons feed the controller's lift while they are held (the stick on
// the same canvas already feeds "Horizontal" and "Vertical"). Buttons held
// through a scene binding instead (an EventTrigger's press and release) call
// PressUp / ReleaseUp / PressDown / ReleaseDown. Up and down together cancel.
//
// Hiding the canvas (SetActive false) or switching the panel off lets go of
// both, so a finger lifted while the canvas was hidden leaves no climb behind.
#include "platform/core/Behaviour.h"

namespace platform {

class Button;
class HelicopterController;

class HelicopterControlPanel : public Behaviour {
public:
    Ref<HelicopterController> controller;
    Ref<Button> upButton;    // optional: polled while pressed
    Ref<Button> downButton;

    void PressUp() { upHeld_ = true; }
    void ReleaseUp() { upHeld_ = false; }
    void PressDown() { downHeld_ = true; }
    void ReleaseDown() { downHeld_ = false; }

    // -1, 0 or 1: what the panel gives the controller this frame.
    float lift() const;

    void Update() override;
    void OnDisable() override;

private:
    bool upHeld_ = false, downHeld_ = false;
};

}  // namespace platform
