/*
 * Polls the keys each frame and turns changes into pointer events. held_ keeps the last state
 * seen, so a key held for many frames sends one press and one release. One index ties keys,
 * triggers and held_ together.
 */
#include "player/HoldKeys.h"

#include "menus/MenuSteps.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/ui/EventTrigger.h"

namespace game {

// A bad name only gets a warning; it stays in the list, so later keys still match their triggers.
void HoldKeys::Start() {
    for (const std::string& key : keys)
        if (platform::KeyCodeFromName(key) == platform::KeyCode::None)
            engine().log().Warning("HoldKeys on " + gameObject()->Path() + ": \"" + key + "\" names no key");
}

void HoldKeys::Update() {
    // New entries start as not held, so a key already down at the first Update sends a press.
    held_.resize(keys.size(), false);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const bool down = platform::Input::GetKey(platform::KeyCodeFromName(keys[i]));
        if (down == held_[i]) continue;
        held_[i] = down;
        platform::EventTrigger& trigger = *Listed(triggers, static_cast<int>(i), "triggers");
        (down ? trigger.onPointerDown : trigger.onPointerUp).Invoke();
    }
}

void HoldKeys::OnDisable() {
    for (std::size_t i = 0; i < held_.size(); ++i) {
        if (!held_[i]) continue;
        held_[i] = false;
        // A missing trigger is skipped, so the remaining held keys still get their release.
        if (i < triggers.size() && triggers[i]) triggers[i]->onPointerUp.Invoke();
    }
}

MECHA_COMPONENT(HoldKeys) {
    t.Field("keys", &HoldKeys::keys);
    t.Field("triggers", &HoldKeys::triggers);
}

}  // namespace game
