/*
 * Locks and opens the level buttons from the saved unlock value, then turns a tap into a saved
 * level and a delayed scene load. Start sets the buttons once; ClickEvents saves the pick and
 * schedules loading and NextLevel by name, so those names must match the methods registered at the
 * end.
 */
#include "menus/LevelSelectionCustom.h"

#include <algorithm>

#include "common/SavedKeys.h"
#include "common/ComponentOf.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"

namespace game {

using platform::Prefs;

void LevelSelectionCustom::Start() { UnlockLevels(); }

void LevelSelectionCustom::Update() { platform::Time::SetTimeScale(1); }

void LevelSelectionCustom::UnlockLevels() {
    using ButtonRef = platform::Ref<platform::Button>;
    Steps steps;
    steps.Run("levels", [&] { ForEachListed(levels, "levels", [](const ButtonRef& b) { b->interactable = false; }); });
    unlockLevels = Prefs::GetInt(keys::UnlockLevel);
    // The saved value is the highest open index, so one more button than that opens: 0 opens one,
    // 3 opens indices 0 to 3. A negative value counts as 0, and the cap at the list's size keeps
    // begin() + open inside the vector.
    const std::size_t open = std::min<std::size_t>(static_cast<std::size_t>(std::max(unlockLevels, 0)) + 1, levels.size());
    steps.Run("levels", [&] {
        ForEachListed(std::vector<ButtonRef>(levels.begin(), levels.begin() + open), "levels",
                      [](const ButtonRef& b) { b->interactable = true; });
    });
    steps.Finish();
}

void LevelSelectionCustom::ClickEvents(int name) {
    // The pending NextLevel call itself marks a start under way. Testing it before the save keeps
    // a second tap from replacing the level already picked.
    if (IsInvoking("NextLevel")) return;
    if (name >= 0 && name < kLevels) {
        PlayClick(*this, ClickSound);
        Prefs::SetInt(keys::Level, name);
    }
    Invoke("loading", kLoadingPanelDelay);
    Invoke("NextLevel", kLoadDelay);
}

void LevelSelectionCustom::loading() { SetShown(loding, true); }

void LevelSelectionCustom::NextLevel() { platform::SceneManager::Current().LoadScene("GameScene"); }

MECHA_COMPONENT(LevelSelectionCustom) {
    t.Field("ClickSound", &LevelSelectionCustom::ClickSound);
    t.Field("levels", &LevelSelectionCustom::levels);
    t.Field("unlockLevels", &LevelSelectionCustom::unlockLevels);
    t.Field("loding", &LevelSelectionCustom::loding);
    t.Op("UnlockLevels", &LevelSelectionCustom::UnlockLevels);
    t.Op("ClickEvents", &LevelSelectionCustom::ClickEvents);
    t.Op("loading", &LevelSelectionCustom::loading);
    t.Op("NextLevel", &LevelSelectionCustom::NextLevel);
}

}  // namespace game
