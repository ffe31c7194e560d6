/*
 * Update turns a key press into a press on one of two buttons, so pausing and resuming run through
 * the buttons' own handlers and this code keeps no paused state. Which button is meant follows
 * from whether the resume button is active. Start only checks the set-up and logs warnings.
 */
#include "level/PauseKeys.h"

#include <algorithm>

#include "level/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace game {

void PauseKeys::Start() {
    // A misspelt name is only logged; the other keys go on working.
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (platform::KeyCodeFromName(keys[i]) == platform::KeyCode::None)
            engine().log().Warning("PauseKeys on " + gameObject()->Path() + ": keys[" + std::to_string(i) + "] \"" +
                                   keys[i] + "\" names no key");
    if (!pauseButton || !resumeButton)
        engine().log().Warning("PauseKeys on " + gameObject()->Path() +
                               ": no pause or resume button; the keys pause nothing");
}

namespace {

// A finger on the button's centre would press it: it shows, and nothing
// (another dialog, an ad) lies on it.
bool Reachable(platform::Engine& engine, platform::Button* button) {
    if (!button || !button->isActiveAndEnabled() || !button->interactable) return false;
    const auto* rect = button->gameObject()->GetComponent<platform::RectTransform>();
    if (!rect) return false;
    platform::GameObject* hit = engine.System<platform::EventSystem>().Raycast(rect->ScreenRect().center());
    // The topmost object under the centre may be a part of the button, such as its label, so the
    // test compares the object that handles the click and not the one hit.
    return hit && platform::EventSystem::FindHandler(hit, platform::PointerEvent::Click) == button->gameObject();
}

}  // namespace

void PauseKeys::Update() {
    // Several keys going down in one frame count as a single press.
    const bool pressed = std::any_of(keys.begin(), keys.end(), [](const std::string& key) {
        return platform::Input::GetKeyDown(platform::KeyCodeFromName(key));
    });
    if (!pressed) return;
    if (resumeButton && resumeButton->isActiveAndEnabled()) {
        if (Reachable(engine(), resumeButton.get())) resumeButton->Press();
        // Returns even when the resume button is covered, so the key cannot fall through and press
        // pause while the pause dialog is up.
        return;
    }
    // The outcome dialogs stay until their own buttons are pressed.
    if (UIManager::instance && UIManager::instance->isdialogOpen) return;
    if (Reachable(engine(), pauseButton.get())) pauseButton->Press();
}

MECHA_COMPONENT(PauseKeys) {
    t.Field("keys", &PauseKeys::keys);
    t.Field("pauseButton", &PauseKeys::pauseButton);
    t.Field("resumeButton", &PauseKeys::resumeButton);
}

}  // namespace game
