#pragma once
// The on-screen controls of a phone: a joystick feeding the movement axes
// and held buttons feeding virtual buttons, on a canvas of their own that
// the game shows and hides (SetControlsEnabled, Show, Hide).
//
// On waking it completes what the scene does not supply: without a `canvas`
// it takes the first Canvas among its own object and children, or builds one
// as a child; without a `joystick` it takes the canvas's first Joystick, or
// builds one in the bottom-left corner; every name in `buttons` without a
// TouchButton of that name in the canvas gets one, built in a row in the
// bottom-right corner. The joystick is pointed at `horizontalAxis` and
// `verticalAxis`.
//
// Hiding the canvas lets go of everything held: the joystick centres, so the
// axes read 0, and held buttons are released.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/ui/Joystick.h"

namespace platform {

class TouchButton;

class TouchControls : public Behaviour {
public:
    // Layout of built controls, in canvas units of the reference resolution.
    static constexpr float kJoystickSize = 260;
    static constexpr float kKnobSize = 110;
    static constexpr float kButtonSize = 130;
    static constexpr float kMargin = 50;
    static constexpr int kSortingOrder = 10;  // above the HUD

    Ref<GameObject> canvas;
    Ref<Joystick> joystick;
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    std::vector<std::string> buttons;
    bool controlsEnabled = true;

    void SetControlsEnabled(bool on);
    void Show() { SetControlsEnabled(true); }
    void Hide() { SetControlsEnabled(false); }

    // The joystick's reading (0 when hidden).
    float Horizontal() const;
    float Vertical() const;
    TouchButton* FindButton(const std::string& name) const;

    void Awake() override;

private:
    GameObject* BuildCanvas();
    Joystick* BuildJoystick(GameObject& parent);
    void BuildButton(GameObject& parent, const std::string& name, int slot);
};

}  // namespace platform
