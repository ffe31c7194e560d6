/*
 * Runs the map choice on two stored values, the coin balance and "unlockScenes". Start fills the
 * label and sets which map buttons can be pressed; from then on ButtonClick takes a button's name
 * and leads to the balance check, the purchase or the closing of the dialogues. Coin changes go
 * through AddGolds, and Refresh then reads the total back into totalGOld and the label.
 * Buttoninteractable likewise rebuilds the buttons from the saved value, so an unlock has to be
 * saved before it is called.
 */
#include "menus/SceneSelection.h"

#include <algorithm>

#include "common/SavedKeys.h"
#include "common/ComponentOf.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace game {

using platform::Prefs;

void SceneSelection::Awake() { instance = this; }

namespace {
// The balance on the map screen follows what this screen pays and spends; a
// screen without the label simply has none to refresh.
void Refresh(SceneSelection& s) {
    s.totalGOld = TotalGolds();
    if (platform::Text* label = s.Coin.get()) label->text = CoinLabel(s.totalGOld);
}
}  // namespace

void SceneSelection::Start() {
    Refresh(*this);
    Buttoninteractable();
}

// Switches every button off and then opens the first unlockScenes + 1, so the result does not
// depend on the state before. A saved 0 opens button 0 alone; a saved 1 opens buttons 0 and 1 and
// hides the price button.
void SceneSelection::Buttoninteractable() {
    Steps steps;
    steps.Run("SceneBtn", [&] {
        ForEachListed(SceneBtn, "SceneBtn", [](const platform::Ref<platform::Button>& b) { b->interactable = false; });
    });
    // An out-of-range value is read as the nearest valid one, 7 as 1 and -3 as 0. The saved value
    // itself is left alone.
    const int saved = Prefs::GetInt(keys::unlockScenes);
    unlockScenes = std::clamp(saved, 0, kLastScene);
    if (saved != unlockScenes)
        engine().log().Warning("SceneSelection: saved \"unlockScenes\" is " + std::to_string(saved) + "; read as " +
                               std::to_string(unlockScenes));
    engine().log().Info("Scene " + std::to_string(unlockScenes));
    steps.Shown("pricebutton", pricebutton, unlockScenes == 0);
    steps.Run("SceneBtn", [&] {
        // Capped at the list's length, because begin() + open must not pass the end. An empty list
        // opens nothing.
        const std::size_t open = std::min<std::size_t>(static_cast<std::size_t>(unlockScenes) + 1, SceneBtn.size());
        const std::vector<platform::Ref<platform::Button>> opened(SceneBtn.begin(), SceneBtn.begin() + open);
        ForEachListed(opened, "SceneBtn", [](const platform::Ref<platform::Button>& b) { b->interactable = true; });
    });
    steps.Finish();
}

// Picks a dialogue and charges nothing; DecreaseCoin checks the balance again on "yes". Exactly
// 20000 coins are enough, 19999 bring up the notice.
void SceneSelection::UnlockLevelCheck() {
    totalGOld = TotalGolds();
    const bool enough = totalGOld >= kScenePrice;
    Steps()
        .Shown("NoUnlockLevelDialogue", NoUnlockLevelDialogue, !enough)
        .Shown("unlockDialogue", unlockDialogue, enough)
        .Finish();
}

void SceneSelection::DecreaseCoin() {
    const bool locked = Prefs::GetInt(keys::unlockScenes) < kLastScene;
    // With the map already open the buttons are only brought in line with the saved value, and no
    // coins are taken.
    if (!locked) {
        Buttoninteractable();
        return;
    }
    totalGOld = TotalGolds();
    if (totalGOld < kScenePrice) {
        Steps()
            .Shown("NoUnlockLevelDialogue", NoUnlockLevelDialogue, true)
            .Shown("unlockDialogue", unlockDialogue, false)
            .Finish();
        return;
    }
    // The order matters: Refresh must follow the charge to show the new total, and
    // Buttoninteractable must follow SetInt, or it would read the old value and keep the second
    // map closed.
    AddGolds(-kScenePrice);
    Refresh(*this);
    Prefs::SetInt(keys::unlockScenes, kLastScene);
    Buttoninteractable();
}

void SceneSelection::ButtonClick(std::string btnName) {
    Steps steps;
    if (btnName == "unlock") {
        steps.Run("ClickSound", [&] { PlayClick(*this, ClickSound); });
        steps.Run("UnlockLevelCheck", [&] { UnlockLevelCheck(); });
    } else if (btnName == "yes") {
        steps.Run("ClickSound", [&] { PlayClick(*this, ClickSound); });
        steps.Run("DecreaseCoin", [&] { DecreaseCoin(); });
        // The confirmation closes whether or not the purchase went through; a not-enough notice
        // opened by DecreaseCoin stays up.
        steps.Shown("unlockDialogue", unlockDialogue, false);
    } else if (btnName == "no") {
        steps.Run("ClickSound", [&] { PlayClick(*this, ClickSound); });
        steps.Shown("NoUnlockLevelDialogue", NoUnlockLevelDialogue, false).Shown("unlockDialogue", unlockDialogue, false);
    }
    steps.Finish();
}

void SceneSelection::ShowRewardedVideoPanel() {
    PlayClick(*this, ClickSound);
    SetShown(watchvideo, true);
}

void SceneSelection::RewardedVideo() {
    PlayClick(*this, ClickSound);
    AdsSuccessPanel();
}

void SceneSelection::AdsSuccessPanel() {
    // Paid before Refresh, so the label shows the new total: 19900 becomes 20100, which covers the
    // map's price.
    AddGolds(kRewardedVideoCoins);
    Refresh(*this);
    SetShown(watchvideo, false);
}

MECHA_COMPONENT(SceneSelection) {
    t.Field("rewardbutton", &SceneSelection::rewardbutton);
    t.Field("Scene1", &SceneSelection::Scene1);
    t.Field("Scene2", &SceneSelection::Scene2);
    t.Field("SceneBtn", &SceneSelection::SceneBtn);
    t.Field("Coin", &SceneSelection::Coin);
    t.Field("unlockScenes", &SceneSelection::unlockScenes);
    t.Field("totalGOld", &SceneSelection::totalGOld);
    t.Field("unlockDialogue", &SceneSelection::unlockDialogue);
    t.Field("NoUnlockLevelDialogue", &SceneSelection::NoUnlockLevelDialogue);
    t.Field("pricebutton", &SceneSelection::pricebutton);
    t.Field("watchvideo", &SceneSelection::watchvideo);
    t.Field("ClickSound", &SceneSelection::ClickSound);

    t.Op("Buttoninteractable", &SceneSelection::Buttoninteractable);
    t.Op("UnlockLevelCheck", &SceneSelection::UnlockLevelCheck);
    t.Op("DecreaseCoin", &SceneSelection::DecreaseCoin);
    t.Op("ButtonClick", &SceneSelection::ButtonClick);
    t.Op("ShowRewardedVideoPanel", &SceneSelection::ShowRewardedVideoPanel);
    t.Op("RewardedVideo", &SceneSelection::RewardedVideo);
    t.Op("AdsSuccessPanel", &SceneSelection::AdsSuccessPanel);
}

}  // namespace game
