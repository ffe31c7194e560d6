#pragma once
// The pause on the keyboard and the gamepad: a key of `keys` going down
// presses `resumeButton` while the pause dialog shows it, and otherwise
// `pauseButton` (the HUD's pause button), so the key opens the very pause a
// finger opens and closes it again. The key presses a button only where a
// finger could: shown, and not covered (the controls gone at victory, an ad
// over the pause dialog). While a victory or defeat dialog is open the key
// pauses nothing.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

namespace platform {
class Button;
}

namespace game {

class PauseKeys : public platform::Behaviour {
public:
    // Names as KeyCode spells them: the desktop's Escape (the phone's back
    // key) and the gamepad's start button.
    std::vector<std::string> keys{"Escape", "JoystickButton7"};
    platform::Ref<platform::Button> pauseButton;
    platform::Ref<platform::Button> resumeButton;

    void Start() override;
    void Update() override;
};

}  // namespace game
