#pragma once
// Keys and the gamepad on a menu panel, beside the mouse and touch. While its
// object is active:
//   - each key of `keys` presses the button at the same place in `buttons`
//     (names as KeyCode spells them: "Escape", "Return", "LeftArrow",
//     "JoystickButton1", ...);
//   - each key of `holdKeys` holds the press-and-hold control at the same
//     place in `holdButtons` (the car's boost): the key going down is a
//     finger touching it, the key coming up the finger lifting. A key still
//     down when this object is switched off is forgotten, not released: the
//     control's owner decides what switching off does, as under a finger;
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
class EventTrigger;
}

namespace game {

class MenuKeys : public platform::Behaviour {
public:
    // How far the stick must lean to move the focus one step.
    static constexpr float kStickStep = 0.5f;

    std::vector<std::string> keys;
    std::vector<platform::Ref<platform::Button>> buttons;
    std::vector<std::string> holdKeys;
    std::vector<platform::Ref<platform::EventTrigger>> holdButtons;
    std::vector<platform::Ref<platform::Button>> grid;
    int columns = 1;
    ObjectRef focusFrame;
    int focus = 0;  // among the visible buttons of grid

    void Start() override;
    void Update() override;
    void OnDisable() override;

    // Moves the focus by whole columns and rows, staying inside the grid.
    void MoveFocus(int dx, int dy);
    void PressFocused();

private:
    std::vector<platform::Button*> Visible() const;
    void PlaceFrame();
    void UpdateHolds();
    bool stickHeld_ = false;
    std::vector<bool> holding_;  // by holdKeys index: the key's press reached its control
    FaultOnce faults_;
};

}  // namespace game
