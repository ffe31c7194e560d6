/*
 * Switches the menu's panels by showing some objects and hiding others; no field records which
 * panel is current, so the objects themselves hold that state. Start picks the first panel from
 * the saved "Next", and the button handlers then move between panels, most of them sounding a
 * click first. Each handler names the panels it changes and leaves the rest as they were, so a new
 * panel has to be added to every handler that should close it.
 */
#include "menus/UIManagerCustom.h"

#include "common/SavedKeys.h"
#include "menus/playerPreferenceManagerScript.h"
#include "platform/core/Application.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/kits/StoreLinks.h"
#include "platform/store/Prefs.h"

namespace game {

using platform::Prefs;

void UIManagerCustom::Awake() {
    // Later copies leave instance alone while the first still exists.
    if (!instance) instance = this;
}

void UIManagerCustom::Start() {
    platform::Time::SetTimeScale(1);
    // Read before the reset and kept in next for the choice below. Once 0 is saved, a later start
    // opens the main menu unless something sets "Next" to 1 again.
    next = Prefs::GetInt(keys::Next);
    Prefs::SetInt(keys::Next, 0);
    // Only exactly 1 leads to the level list; 0, 2 or any other value gives the main menu.
    if (next == 1) LevelSelection();
    else MainMenu();
}

void UIManagerCustom::Click() { PlayClick(*this, ClickSound); }

// Makes no click of its own, so Start can call it silently. The two panels it does not name,
// Rewarded_VideoPanel and Succesfully_Watched, keep their state.
void UIManagerCustom::MainMenu() {
    Steps()
        .Shown("mainMenu", mainMenu, true)
        .Shown("levelSelection", levelSelection, false)
        .Shown("touchControls", touchControls, false)
        .Shown("WeaponSelection", WeaponSelection, false)
        .Shown("ModeSelection", ModeSelection, false)
        .Shown("exitGameDialague", exitGameDialague, false)
        .Shown("watchvideo", watchvideo, false)
        .Finish();
}

void UIManagerCustom::LevelSelection() {
    Click();
    Click();
    Steps()
        .Shown("mainMenu", mainMenu, false)
        .Shown("levelSelection", levelSelection, true)
        .Shown("ModeSelection", ModeSelection, false)
        .Shown("WeaponSelection", WeaponSelection, false)
        .Shown("touchControls", touchControls, false)
        .Finish();
}

// Swaps just the main menu and the level list. Robot selection, mode choice and controls are not
// closed here, unlike in MainMenu.
void UIManagerCustom::BackToMain() {
    Click();
    Steps().Shown("mainMenu", mainMenu, true).Shown("levelSelection", levelSelection, false).Finish();
}

void UIManagerCustom::VehicleBack() { BackToMain(); }

// Robot selection and the on-screen controls open as a pair; LevelSelection, ModeSelecion and
// LevelBack close them as a pair as well.
void UIManagerCustom::PlayButton() {
    Click();
    Steps()
        .Shown("mainMenu", mainMenu, false)
        .Shown("levelSelection", levelSelection, false)
        .Shown("ModeSelection", ModeSelection, false)
        .Shown("WeaponSelection", WeaponSelection, true)
        .Shown("touchControls", touchControls, true)
        .Finish();
}

void UIManagerCustom::VehicleSelection() { PlayButton(); }

void UIManagerCustom::ModeSelecion() {
    Click();
    Steps()
        .Shown("mainMenu", mainMenu, false)
        .Shown("WeaponSelection", WeaponSelection, false)
        .Shown("touchControls", touchControls, false)
        .Shown("levelSelection", levelSelection, false)
        .Shown("ModeSelection", ModeSelection, true)
        .Finish();
}

// Hides the main menu along with the list, then decides whether it has to come back. With the exit
// dialogue open it stays hidden; with none of the five panels below open it is shown again.
void UIManagerCustom::LevelBack() {
    Click();
    Steps steps;
    steps.Shown("mainMenu", mainMenu, false)
        .Shown("WeaponSelection", WeaponSelection, false)
        .Shown("levelSelection", levelSelection, false)
        .Shown("touchControls", touchControls, false);
    bool otherOpen = false;
    // activeInHierarchy also needs the parents to be active, so a panel switched on under a hidden
    // parent does not count as open. A panel that was never assigned or no longer exists gives
    // null from get() and is passed over. The panels hidden just above are not in this list, as
    // they cannot be the ones left open.
    for (const ObjectRef* panel : {&ModeSelection, &exitGameDialague, &watchvideo, &Rewarded_VideoPanel, &Succesfully_Watched})
        if (platform::GameObject* go = panel->get(); go && go->activeInHierarchy()) otherOpen = true;
    if (!otherOpen) steps.Shown("mainMenu", mainMenu, true);
    steps.Finish();
}

// The dialogue comes up over whatever is open; nothing else is hidden, so ExitNo only has to take
// it away again.
void UIManagerCustom::ExitGame() {
    Click();
    SetShown(exitGameDialague, true);
}

void UIManagerCustom::ExitNo() {
    Click();
    SetShown(exitGameDialague, false);
}

void UIManagerCustom::ExitYes() {
    Click();
    platform::Application::Quit();
}

void UIManagerCustom::MoreBtn() {
    Click();
    platform::StoreLinks::DeveloperPage();
}

void UIManagerCustom::RateUs() {
    Click();
    platform::StoreLinks::RateUs();
}

void UIManagerCustom::PrivacyPolicy() {
    Click();
    platform::StoreLinks::PrivacyPolicy();
}

// The controls go away while the video offer is up. The menu panels behind it are untouched.
void UIManagerCustom::ShowRewardedVideoPanel() {
    Click();
    Steps().Shown("watchvideo", watchvideo, true).Shown("touchControls", touchControls, false).Finish();
}

void UIManagerCustom::RewardedVideo() { Click(); }

void UIManagerCustom::RewardedPanel() {
    Click();
    Steps().Shown("Rewarded_VideoPanel", Rewarded_VideoPanel, true).Shown("touchControls", touchControls, false).Finish();
}

// Undoes RewardedPanel step for step, which brings the on-screen controls back even if they were
// hidden before the panel opened.
void UIManagerCustom::hideRewardedPanel() {
    Click();
    Steps().Shown("Rewarded_VideoPanel", Rewarded_VideoPanel, false).Shown("touchControls", touchControls, true).Finish();
}

// Replaces the video offer with the success panel. No coins are added here and no click is played.
void UIManagerCustom::AdsSuccessPanel() {
    Steps().Shown("Succesfully_Watched", Succesfully_Watched, true).Shown("watchvideo", watchvideo, false).Finish();
}

MECHA_COMPONENT(UIManagerCustom) {
    t.Field("ClickSound", &UIManagerCustom::ClickSound);
    t.Field("mainMenu", &UIManagerCustom::mainMenu);
    t.Field("WeaponSelection", &UIManagerCustom::WeaponSelection);
    t.Field("ModeSelection", &UIManagerCustom::ModeSelection);
    t.Field("levelSelection", &UIManagerCustom::levelSelection);
    t.Field("exitGameDialague", &UIManagerCustom::exitGameDialague);
    t.Field("PlayerprefManager", &UIManagerCustom::PlayerprefManager);
    t.Field("watchvideo", &UIManagerCustom::watchvideo);
    t.Field("Rewarded_VideoPanel", &UIManagerCustom::Rewarded_VideoPanel);
    t.Field("Succesfully_Watched", &UIManagerCustom::Succesfully_Watched);
    t.Field("touchControls", &UIManagerCustom::touchControls);
    t.Field("rewardedVideo", &UIManagerCustom::rewardedVideo);
    t.Field("next", &UIManagerCustom::next);
    t.Field("settng", &UIManagerCustom::settng);

    t.Op("MainMenu", &UIManagerCustom::MainMenu);
    t.Op("LevelSelection", &UIManagerCustom::LevelSelection);
    t.Op("BackToMain", &UIManagerCustom::BackToMain);
    t.Op("VehicleBack", &UIManagerCustom::VehicleBack);
    t.Op("PlayButton", &UIManagerCustom::PlayButton);
    t.Op("VehicleSelection", &UIManagerCustom::VehicleSelection);
    t.Op("ModeSelecion", &UIManagerCustom::ModeSelecion);
    t.Op("LevelBack", &UIManagerCustom::LevelBack);
    t.Op("ExitGame", &UIManagerCustom::ExitGame);
    t.Op("ExitNo", &UIManagerCustom::ExitNo);
    t.Op("ExitYes", &UIManagerCustom::ExitYes);
    t.Op("MoreBtn", &UIManagerCustom::MoreBtn);
    t.Op("RateUs", &UIManagerCustom::RateUs);
    t.Op("PrivacyPolicy", &UIManagerCustom::PrivacyPolicy);
    t.Op("ShowRewardedVideoPanel", &UIManagerCustom::ShowRewardedVideoPanel);
    t.Op("RewardedVideo", &UIManagerCustom::RewardedVideo);
    t.Op("RewardedPanel", &UIManagerCustom::RewardedPanel);
    t.Op("hideRewardedPanel", &UIManagerCustom::hideRewardedPanel);
    t.Op("AdsSuccessPanel", &UIManagerCustom::AdsSuccessPanel);
}

}  // namespace game
