#pragma once
// Keys and the gamepad on a menu panel, beside the mouse and touch. While its
// object is active:
//   - each key of `keys` presses the button at the same place in `buttons`
//     (names as KeyCode spells them: "Escape", "Return", "LeftArrow",
//     "JoystickButton1", ...);
//   - the arrow keys and the gamepad's left stick move a focus through the
//     visible buttons of `grid` (rows of `columns`), `focusFrame` marks the
//     focused one, and Return, Space or the gamepad's A button presses it.
// A button pressed this way behaves as under a finger: a locked one does
// nothing.
#include <string>
#include <vector>

#include "menus/MenuSteps.h"
#include "platform/core/Behaviour.h"

namespace platform {
class Button;
}

namespace game {

class MenuKeys : public platform::Behaviour {
public:
    // How far the stick must lean to move the focus one step.
    static constexpr float kStickStep = 0.5f;

    std::vector<std::string> keys;
    std::vector<platform::Ref<platform::Button>> buttons;
    std::vector<platform::Ref<platform::Button>> grid;
    int columns = 1;
    ObjectRef focusFrame;
    int focus = 0;  // among the visible buttons of grid

    void Start() override;
    void Update() override;

    // Moves the focus by whole columns and rows, staying inside the grid.
    void MoveFocus(int dx, int dy);
    void PressFocused();

private:
    std::vector<platform::Button*> Visible() const;
    void PlaceFrame();
    bool stickHeld_ = false;
    FaultOnce faults_;
};

}  // namespace game
