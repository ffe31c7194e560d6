/*
 * Drives the menu scene by switching whole panel groups, with one operation per button. Most
 * operations are a Steps chain that names the state of each panel it cares about, so they work
 * whichever panel was open before. Choosing a mode takes two calls: SelectMode_Hover remembers it
 * in modenumber, then SelectMode acts on it, through Classic_Mode or straight through
 * LevelSelection::instance. The chosen mode also goes to Prefs in Classic_Mode, where the level
 * list's unlocking depends on it.
 */
#include "menus/MianmenuUimanager.h"

#include "ads/AdsManager.h"
#include "common/SavedKeys.h"
#include "menus/LevelSelection.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/kits/StoreLinks.h"
#include "platform/kits/Url.h"
#include "platform/kits/analytics/Analytics.h"
#include "platform/store/Prefs.h"

namespace game {

using platform::Prefs;

void MianmenuUimanager::Awake() {
    // A later copy leaves a live instance in place; only an empty or removed one is replaced.
    if (!instance) instance = this;
    platform::AudioListener::SetVolume(1);
}

void MianmenuUimanager::Start() {
    // The time scale outlives a scene change, so a game paused at 0 would otherwise leave the menu
    // frozen.
    platform::Time::SetTimeScale(1);
    Steps steps;
    // Main_Menu throws its own collected faults at its end. Running it as a step catches them
    // here, so a missing panel cannot stop the banner or the progression event; Finish throws them
    // on afterwards.
    steps.Run("Main_Menu", [&] { Main_Menu(); });
    steps.Run("banner", [] { AdsManager::Instance->ShowBanner(); });
    platform::Analytics::Get().NewProgressionEvent(platform::ProgressionStatus::Start, "MainMenu");
    steps.Finish();
}

void MianmenuUimanager::Main_Menu() {
    Steps()
        .Shown("levelSelection", levelSelection, false)
        .Shown("robotSelection", robotSelection, false)
        .Shown("robotSelectionStore", robotSelectionStore, false)
        .Shown("ModeSelection", ModeSelection, false)
        .Shown("characterSelection", characterSelection, false)
        .Shown("Mainmenu", Mainmenu, true)
        .Finish();
}

void MianmenuUimanager::Mode_Selection() {
    Steps()
        .Shown("Mainmenu", Mainmenu, false)
        .Shown("levelSelection", levelSelection, false)
        .Shown("robotSelection", robotSelection, false)
        .Shown("robotSelectionStore", robotSelectionStore, false)
        .Shown("characterSelection", characterSelection, false)
        .Shown("ModeSelection", ModeSelection, true)
        .Shown("Selectbtn", Selectbtn, false)
        .Finish();
}

// The three robot and character groups belong to one screen and are shown together; the other
// operations that switch panels hide all three.
void MianmenuUimanager::Robot_Selection() {
    Steps()
        .Shown("Mainmenu", Mainmenu, false)
        .Shown("levelSelection", levelSelection, false)
        .Shown("ModeSelection", ModeSelection, false)
        .Shown("robotSelection", robotSelection, true)
        .Shown("characterSelection", characterSelection, true)
        .Shown("robotSelectionStore", robotSelectionStore, true)
        .Finish();
}

void MianmenuUimanager::Classic_Mode(int mode) {
    Steps steps;
    steps.Run("ClickSound", [&] { PlayClick(*this, ClickSound); })
        .Shown("Mainmenu", Mainmenu, false)
        .Shown("robotSelection", robotSelection, false)
        .Shown("robotSelectionStore", robotSelectionStore, false)
        .Shown("characterSelection", characterSelection, false)
        .Shown("ModeSelection", ModeSelection, false)
        .Shown("levelSelection", levelSelection, true);
    // Must come before the next step, which reads the saved mode back to choose the unlock rule: 0
    // opens classic levels, any other value open-world tasks. It stands outside the steps, and so
    // is saved even when a panel above was missing.
    Prefs::SetInt(keys::mode, mode);
    steps.Run("LevelSelection.instance", [] {
        if (Prefs::GetInt(keys::mode) != 0) LevelSelection::instance->UnlockLevels_OpenWorld();
        else LevelSelection::instance->UnlockLevels();
    });
    steps.Run("interstitial", [] { AdsManager::Instance->ShowInterstitial(AdPlacement::MainMenu); });
    steps.Finish();
}

// Despite its name this ends on the main menu with the level list hidden. It differs from
// Main_Menu in also showing the iconad objects, which ExitGame hides.
void MianmenuUimanager::Level_Selection_2() {
    Steps()
        .Shown("levelSelection", levelSelection, false)
        .Shown("robotSelection", robotSelection, false)
        .Shown("ModeSelection", ModeSelection, false)
        .Shown("robotSelectionStore", robotSelectionStore, false)
        .Shown("characterSelection", characterSelection, false)
        .Shown("Mainmenu", Mainmenu, true)
        .Shown("iconad", iconad, true)
        .Finish();
}

void MianmenuUimanager::SelectMode_Hover(int mode) {
    Steps steps;
    steps.Run("ClickSound_2", [&] { PlayClick(*this, ClickSound_2); });
    // Kept even if the highlight below fails, since SelectMode needs only this number.
    modenumber = mode;
    // All highlights go off before one comes on, so the previous pick does not stay lit. The mode
    // is the list index: free mode, 3, needs at least four entries. A shorter list is recorded as
    // a fault, and Selectbtn still appears.
    steps.Shown("SelectHover", SelectHover, false)
        .Run("SelectHover", [&] { SetShown(Listed(SelectHover, mode, "SelectHover"), true); })
        .Shown("Selectbtn", Selectbtn, true)
        .Finish();
}

// Acts on the last mode given to SelectMode_Hover, or on classic if there was none and the scene
// left modenumber at 0. A number without a case, such as 2, does nothing.
void MianmenuUimanager::SelectMode() {
    switch (modenumber) {
        case modes::classic: Classic_Mode(modes::classic); break;
        case modes::openWorld: LevelSelection::instance->OpenWorldMode(); break;
        case modes::freeMode: LevelSelection::instance->FreeMode(); break;
        default: break;
    }
}

void MianmenuUimanager::MoreBtn() {
    PlayClick(*this, ClickSound);
    platform::StoreLinks::DeveloperPage();
}

void MianmenuUimanager::Rateus() {
    PlayClick(*this, ClickSound);
    platform::StoreLinks::RateUs();
}

void MianmenuUimanager::AdLink() {
    PlayClick(*this, ClickSound);
    const auto games = platform::StoreLinks::OtherGames();
    // The list may be empty, and front() on an empty vector is undefined, so this case is logged
    // and opens nothing.
    if (games.empty()) engine().log().Warning("MianmenuUimanager: no other game's store page is set (links.otherGames)");
    else platform::Url::Open(games.front());
}

void MianmenuUimanager::ExitGame() {
    Steps().Shown("Exitpanel", Exitpanel, true).Shown("iconad", iconad, false).Finish();
}

void MianmenuUimanager::showexitpanel() { ExitGame(); }

void MianmenuUimanager::ExitYes() { platform::Application::Quit(); }

// Hides the exit panel alone. The iconad objects that ExitGame switched off stay off until
// Level_Selection_2 shows them.
void MianmenuUimanager::close() { SetShown(Exitpanel, false); }

void MianmenuUimanager::RewardedVideopanel() { SetShown(rewardevideopanel, true); }

// The strings are the names by which fields and operations are registered, so a renamed member
// should keep its string, odd spelling included, or the scene's wiring to it is lost.
MECHA_COMPONENT(MianmenuUimanager) {
    t.Field("levels", &MianmenuUimanager::levels);
    t.Field("Mainmenu", &MianmenuUimanager::Mainmenu);
    t.Field("levelSelection", &MianmenuUimanager::levelSelection);
    t.Field("robotSelection", &MianmenuUimanager::robotSelection);
    t.Field("robotSelectionStore", &MianmenuUimanager::robotSelectionStore);
    t.Field("characterSelection", &MianmenuUimanager::characterSelection);
    t.Field("ModeSelection", &MianmenuUimanager::ModeSelection);
    t.Field("ClickSound", &MianmenuUimanager::ClickSound);
    t.Field("ClickSound_2", &MianmenuUimanager::ClickSound_2);
    t.Field("Exitpanel", &MianmenuUimanager::Exitpanel);
    t.Field("iconad", &MianmenuUimanager::iconad);
    t.Field("rewardevideopanel", &MianmenuUimanager::rewardevideopanel);
    t.Field("modenumber", &MianmenuUimanager::modenumber);
    t.Field("SelectHover", &MianmenuUimanager::SelectHover);
    t.Field("Selectbtn", &MianmenuUimanager::Selectbtn);

    t.Op("Main_Menu", &MianmenuUimanager::Main_Menu);
    t.Op("Mode_Selection", &MianmenuUimanager::Mode_Selection);
    t.Op("Robot_Selection", &MianmenuUimanager::Robot_Selection);
    t.Op("Classic_Mode", &MianmenuUimanager::Classic_Mode);
    t.Op("Level_Selection_2", &MianmenuUimanager::Level_Selection_2);
    t.Op("SelectMode_Hover", &MianmenuUimanager::SelectMode_Hover);
    t.Op("SelectMode", &MianmenuUimanager::SelectMode);
    t.Op("MoreBtn", &MianmenuUimanager::MoreBtn);
    t.Op("Rateus", &MianmenuUimanager::Rateus);
    t.Op("AdLink", &MianmenuUimanager::AdLink);
    t.Op("ExitGame", &MianmenuUimanager::ExitGame);
    t.Op("showexitpanel", &MianmenuUimanager::showexitpanel);
    t.Op("ExitYes", &MianmenuUimanager::ExitYes);
    t.Op("close", &MianmenuUimanager::close);
    t.Op("RewardedVideopanel", &MianmenuUimanager::RewardedVideopanel);
}

}  // namespace game
