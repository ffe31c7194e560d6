/*
 * Turns keys, held keys and the gamepad into presses on menu controls. Start reports mismatched
 * wiring once; Update then handles direct keys, holds, focus movement and the confirm key in that
 * order, and places the frame last. Movement, confirming and the frame all work on the list from
 * Visible, so focus counts shown buttons and not grid entries. focus may be left beyond that list
 * when buttons disappear, so each user clamps it first.
 */
#include "menus/MenuKeys.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/RectTransform.h"

namespace game {

using platform::Input;
using platform::KeyCode;

void MenuKeys::Start() {
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (platform::KeyCodeFromName(keys[i]) == KeyCode::None)
            engine().log().Warning("MenuKeys on " + gameObject()->Path() + ": keys[" + std::to_string(i) + "] \"" +
                                   keys[i] + "\" names no key");
    for (std::size_t i = 0; i < holdKeys.size(); ++i)
        if (platform::KeyCodeFromName(holdKeys[i]) == KeyCode::None)
            engine().log().Warning("MenuKeys on " + gameObject()->Path() + ": holdKeys[" + std::to_string(i) + "] \"" +
                                   holdKeys[i] + "\" names no key");
    if (keys.size() != buttons.size())
        engine().log().Warning("MenuKeys on " + gameObject()->Path() + ": " + std::to_string(keys.size()) +
                               " keys for " + std::to_string(buttons.size()) + " buttons; the extra ones do nothing");
    if (holdKeys.size() != holdButtons.size())
        engine().log().Warning("MenuKeys on " + gameObject()->Path() + ": " + std::to_string(holdKeys.size()) +
                               " hold keys for " + std::to_string(holdButtons.size()) +
                               " hold controls; the extra ones do nothing");
    PlaceFrame();
}

// Built afresh on each call because panels switch buttons on and off. The grid's order is kept,
// while missing, inactive and disabled buttons drop out and the later ones move up a place.
std::vector<platform::Button*> MenuKeys::Visible() const {
    std::vector<platform::Button*> shown;
    for (const auto& b : grid)
        if (platform::Button* button = b.get(); button && button->isActiveAndEnabled()) shown.push_back(button);
    return shown;
}

void MenuKeys::Update() {
    // The whole frame is one guarded step: a missing reference ends it for this frame, and the
    // next frame starts again from the top.
    faults_.Run(*this, "Update", [&] {
        const std::size_t pairs = std::min(keys.size(), buttons.size());
        for (std::size_t i = 0; i < pairs; ++i)
            if (Input::GetKeyDown(platform::KeyCodeFromName(keys[i]))) Listed(buttons, static_cast<int>(i), "buttons")->Press();
        UpdateHolds();
        if (grid.empty()) return;

        int dx = 0, dy = 0;
        if (Input::GetKeyDown(KeyCode::LeftArrow)) dx = -1;
        if (Input::GetKeyDown(KeyCode::RightArrow)) dx = 1;
        if (Input::GetKeyDown(KeyCode::UpArrow)) dy = -1;
        if (Input::GetKeyDown(KeyCode::DownArrow)) dy = 1;
        // The stick steps once per lean, like a key press.
        const float sx = Input::GetAxisRaw("Horizontal"), sy = Input::GetAxisRaw("Vertical");
        const bool leaning = std::fabs(sx) >= kStickStep || std::fabs(sy) >= kStickStep;
        // An arrow key pressed in the same frame wins over the stick. Otherwise the stronger axis
        // decides, with a tie going sideways: sx 0.6 and sy 0.7 give dy = -1, one row up.
        if (leaning && !stickHeld_ && dx == 0 && dy == 0) {
            if (std::fabs(sx) >= std::fabs(sy)) dx = sx > 0 ? 1 : -1;
            else dy = sy > 0 ? -1 : 1;  // stick up is a row up
        }
        // Stored even when an arrow key won, so the stick must fall back below kStickStep on both
        // axes before it can step again.
        stickHeld_ = leaning;
        if (dx != 0 || dy != 0) MoveFocus(dx, dy);
        // Comes after the move, so an arrow and Return in the same frame press the newly focused
        // button.
        if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Space) ||
            Input::GetKeyDown(KeyCode::JoystickButton0))
            PressFocused();
        PlaceFrame();
    });
}

void MenuKeys::UpdateHolds() {
    const std::size_t pairs = std::min(holdKeys.size(), holdButtons.size());
    // After OnDisable has emptied the list, this refills it with false. A key held across the
    // switch therefore sends no pointer-up, and needs a new press to act again.
    holding_.resize(pairs, false);
    for (std::size_t i = 0; i < pairs; ++i) {
        const KeyCode key = platform::KeyCodeFromName(holdKeys[i]);
        if (!holding_[i] && Input::GetKeyDown(key)) {
            holding_[i] = true;
            Listed(holdButtons, static_cast<int>(i), "holdButtons")->onPointerDown.Invoke();
        } else if (holding_[i] && !Input::GetKey(key)) {
            holding_[i] = false;
            Listed(holdButtons, static_cast<int>(i), "holdButtons")->onPointerUp.Invoke();
        }
    }
}

void MenuKeys::OnDisable() { holding_.clear(); }

void MenuKeys::MoveFocus(int dx, int dy) {
    const int count = static_cast<int>(Visible().size());
    if (count == 0) return;
    const int cols = std::max(columns, 1);
    // Positions run row by row. With 3 columns and 7 buttons, right from 2 goes to 3, the start of
    // the next row, while down from 4 gives 7, which is outside, so focus stays.
    const int target = std::clamp(focus, 0, count - 1) + dx + dy * cols;
    if (target >= 0 && target < count) focus = target;
}

void MenuKeys::PressFocused() {
    const auto shown = Visible();
    if (shown.empty()) return;
    shown[static_cast<std::size_t>(std::clamp(focus, 0, static_cast<int>(shown.size()) - 1))]->Press();
}

void MenuKeys::PlaceFrame() {
    platform::GameObject* frame = focusFrame.get();
    if (!frame) return;
    const auto shown = Visible();
    if (shown.empty()) {
        frame->SetActive(false);
        return;
    }
    platform::Button* focused = shown[static_cast<std::size_t>(std::clamp(focus, 0, static_cast<int>(shown.size()) - 1))];
    // This runs every frame, so the frame is reparented only when the focused button has changed.
    if (frame->transform().parent() != &focused->gameObject()->transform())
        frame->transform().SetParent(&focused->gameObject()->transform(), false);
    frame->SetActive(true);
}

MECHA_COMPONENT(MenuKeys) {
    t.Field("keys", &MenuKeys::keys);
    t.Field("buttons", &MenuKeys::buttons);
    t.Field("holdKeys", &MenuKeys::holdKeys);
    t.Field("holdButtons", &MenuKeys::holdButtons);
    t.Field("grid", &MenuKeys::grid);
    t.Field("columns", &MenuKeys::columns);
    t.Field("focusFrame", &MenuKeys::focusFrame);
    t.Field("focus", &MenuKeys::focus);
    // The operation carries one int, used as dx; with dy at 0 it moves that many places in list
    // order, across row ends too.
    t.Op("MoveFocus", platform::ArgType::Int, [](MenuKeys& k, const platform::Value& v) { k.MoveFocus(std::get<int>(v), 0); });
    t.Op("PressFocused", &MenuKeys::PressFocused);
}

}  // namespace game
