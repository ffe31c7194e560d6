/*
 * Drives the level menu: paging through levels, unlocking buttons, choosing a level or mode, and
 * loading the next scene. A choice is written to Prefs before a load starts. Loads go through the
 * coroutine Load, which keeps its operation in one of two members; FixedUpdate draws progress from
 * them, and isLoading reads them to turn away further taps. UI work is split into named Steps,
 * closed by Finish, so that one bad scene reference does not hold back the rest.
 */
#include "menus/LevelSelection.h"

#include <algorithm>

#include "ads/AdsManager.h"
#include "common/SavedKeys.h"
#include "common/ComponentOf.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/scene/AsyncOperation.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace game {

using platform::Prefs;

namespace {

// An operation that was not started counts as not running, and so does a finished one, so the menu
// accepts taps again after a failed load.
bool Running(const std::shared_ptr<platform::AsyncOperation>& load) { return load && !load->isDone(); }

void AskForSelectionInterstitial() { AdsManager::Instance->ShowInterstitial(AdPlacement::SelectionScene); }

}  // namespace

void LevelSelection::Awake() { instance = this; }

void LevelSelection::Start() {
    mode = Prefs::GetInt(keys::mode);
    Steps()
        .Run("levelbagbox", [&] { levelbagbox(); })
        .Run("Selectbtn", [&] { SetShown(Selectbtn, false); })
        .Finish();
    // The time scale is global and the level prompts set it to 0, so the menu puts it back to
    // normal.
    platform::Time::SetTimeScale(1);
}

void LevelSelection::levelbagbox() {
    Steps()
        .Run("BtnHover", [&] { SetAllShown(BtnHover, "BtnHover", false); })
        .Run("leftbtn", [&] { leftbtn->interactable = false; })
        .Run("levelbags", [&] {
            bagindex = 0;
            ShowPage();
        })
        .Finish();
    // Repeats the reset outside the steps, so the index is 0 whatever happened in them.
    bagindex = 0;
}

void LevelSelection::ShowPage() {
    // Hides every page first, so the page at bagindex is the one left visible. Callers change
    // bagindex before calling.
    SetAllShown(levelbags, "levelbags", false);
    SetShown(Listed(levelbags, bagindex, "levelbags"), true);
}

void LevelSelection::Unlock(int upTo) {
    // upTo is the zero-based index of the last open level and must not be negative: as an unsigned
    // number, -2 would become huge and open everything. SavedUnlock sees to that for saved values.
    // Everything is locked first, so buttons opened by an earlier call do not stay open.
    Steps steps;
    steps.Run("levelBtns", [&] {
        ForEachListed(levelBtns, "levelBtns", [](const ObjectRef& b) { ComponentOf<platform::Button>(b).interactable = false; });
    });
    steps.Run("BtnText", [&] { SetAllShown(BtnText, "BtnText", false); });
    // One more than upTo, capped at the list: with 10 buttons, 3 opens 4 and 50 opens 10. Adding
    // in size_t keeps the largest int from overflowing on 64-bit targets.
    const int open = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(upTo) + 1, levelBtns.size()));
    steps.Run("levelBtns", [&] {
        const ObjectList opened(levelBtns.begin(), levelBtns.begin() + open);
        ForEachListed(opened, "levelBtns", [](const ObjectRef& b) { ComponentOf<platform::Button>(b).interactable = true; });
    });
    steps.Run("BtnText", [&] {
        // The label list may be shorter than the button list; 4 open levels with 3 labels show 3.
        const int labels = std::min<int>(open, static_cast<int>(BtnText.size()));
        SetAllShown(ObjectList(BtnText.begin(), BtnText.begin() + labels), "BtnText", true);
    });
    steps.Finish();
}

namespace {

// A saved unlock value below 0 cannot be right: the first level is always open.
int SavedUnlock(const char* key) {
    const int saved = Prefs::GetInt(key);
    if (saved >= 0) return saved;
    platform::Engine::Current().log().Warning(std::string("LevelSelection: saved \"") + key + "\" is " +
                                              std::to_string(saved) + "; only the first level is open");
    // Unlock turns 0 into one open level. The saved value is not corrected, so the warning returns
    // at the next call.
    return 0;
}

}  // namespace

void LevelSelection::UnlockLevels() {
    unlocklevels = SavedUnlock(keys::UnlockedLevels);
    // Both unlock methods work on the same buttons, so the last one called decides what is open.
    Unlock(unlocklevels);
}

void LevelSelection::UnlockLevels_OpenWorld() {
    unlocklevels_advanced = SavedUnlock(keys::UnlockedLevels_OpenWorld);
    Unlock(unlocklevels_advanced);
}

void LevelSelection::UnlockAllLevels() {
    // Changes the saved progress for good, and just for this key; the open-world progress keeps
    // its own.
    Prefs::SetInt(keys::UnlockedLevels, kAllLevelsUnlocked);
    unlocklevels = Prefs::GetInt(keys::UnlockedLevels);
    Unlock(unlocklevels);
}

void LevelSelection::FixedUpdate() {
    FollowLoad(asyncLevelLoad, LoadingFiller, reportedLevelBar_);
    FollowLoad(asyncLevelLoad_freemode, LoadingFiller_freemode, reportedFreeBar_);
}

void LevelSelection::FollowLoad(const std::shared_ptr<platform::AsyncOperation>& load,
                                const platform::Ref<platform::Image>& bar, bool& reported) {
    // No load has been started yet, so there is nothing to draw.
    if (!load) return;
    if (platform::Image* image = bar.get()) {
        image->SetFillAmount(load->progress());
    } else if (!reported) {
        // Without this flag the warning would be logged at every fixed step. Load clears it, so
        // each new load can warn once.
        reported = true;
        engine().log().Warning("Async not loaded!");
    }
}

void LevelSelection::PlayClickSound() { myAudio->Play(); }

void LevelSelection::SelectLevel(int levelNo) {
    // levelNo counts from 1. With an empty button list there is no upper limit to check, so any
    // number from 1 up is accepted.
    const bool known = levelNo >= 1 && (levelBtns.empty() || levelNo <= static_cast<int>(levelBtns.size()));
    Steps steps;
    steps.Run("ClickSound", [&] { PlayClick(*this, ClickSound); });
    // Read again because the saved mode may have changed since Start; it decides which key
    // receives the level.
    mode = Prefs::GetInt(keys::mode);
    steps.Run("Selectbtn", [&] { SetShown(Selectbtn, true); });
    steps.Run("BtnHover", [&] {
        SetAllShown(BtnHover, "BtnHover", false);
        SetShown(Listed(BtnHover, levelNo - 1, "BtnHover"), true);
    });
    if (!known) {
        // A level the list does not hold is never saved as the one to play.
        steps.Run("levelBtns", [&] { Listed(levelBtns, levelNo - 1, "levelBtns"); });
    } else if (mode == modes::openWorld) {
        // Saved zero-based: level 3 is stored as 2, matching the index used for BtnHover above.
        // Modes other than these two save no level.
        Prefs::SetInt(keys::CurrentLevel_OpenWorld, levelNo - 1);
    } else if (mode == modes::classic) {
        Prefs::SetInt(keys::CurrentLevel, levelNo - 1);
    }
    steps.Finish();
}

bool LevelSelection::isLoading() const { return Running(asyncLevelLoad) || Running(asyncLevelLoad_freemode); }

void LevelSelection::PlayLevel() {
    // A second tap during a load would start another one and replace the stored operation.
    if (isLoading()) return;
    // Uses the member as Start or SelectLevel last read it; FreeMode and OpenWorldMode change just
    // the saved mode.
    if (mode == 0 || mode == 1 || mode == 2) StartCoroutine(Loading("GamePlay"));
    AskForSelectionInterstitial();
}

void LevelSelection::FreeMode() {
    if (isLoading()) return;
    // This and OpenWorldMode load the same scene, so the saved mode is what tells them apart. It
    // is written before the load begins.
    Prefs::SetInt(keys::mode, modes::freeMode);
    Steps steps;
    steps.Run("ClickSound", [&] { PlayClick(*this, ClickSound); });
    StartCoroutine(Loading_FreeMode("GamePlay"));
    steps.Run("interstitial", AskForSelectionInterstitial);
    steps.Finish();
}

void LevelSelection::OpenWorldMode() {
    if (isLoading()) return;
    Prefs::SetInt(keys::mode, modes::openWorld);
    Steps steps;
    steps.Run("ClickSound", [&] { PlayClick(*this, ClickSound); });
    const int task = Prefs::GetInt(keys::CurrentLevel_OpenWorld);
    engine().log().Info("Open World Level: " + std::to_string(task));
    Prefs::SetInt(keys::CurrentLevel_OpenWorld, task);  // so the key exists
    // Shares the free-mode dialogue and progress bar.
    StartCoroutine(Loading_FreeMode("GamePlay"));
    steps.Run("interstitial", AskForSelectionInterstitial);
    steps.Finish();
}

void LevelSelection::BackToMenu() {
    if (isLoading()) return;
    Steps steps;
    steps.Run("myAudio", [&] { PlayClickSound(); });
    // Started before Finish, so a fault in the click sound is not reported until the way back is
    // under way.
    StartCoroutine(Loading("MainMenu"));
    steps.Finish();
}

void LevelSelection::Left() {
    if (bagindex <= 0) return;
    PlayClick(*this, ClickSound_2);
    --bagindex;
    ShowPage();
}

void LevelSelection::Right() {
    // The last page is limited by both the constant and the list. An empty list gives -1, so the
    // test below returns at once and bagindex stays 0.
    const int last = std::min<int>(kLastPage, static_cast<int>(levelbags.size()) - 1);
    if (bagindex >= last) return;
    Steps steps;
    steps.Run("ClickSound_2", [&] { PlayClick(*this, ClickSound_2); });
    // Moves on between the steps: the index advances even if the sound fails, and ShowPage needs
    // the new value.
    ++bagindex;
    steps.Run("levelbags", [&] { ShowPage(); });
    steps.Run("leftbtn", [&] { leftbtn->interactable = true; });
    steps.Finish();
}

platform::Coroutine LevelSelection::Loading(std::string LevelName) { return Load(std::move(LevelName), false); }

platform::Coroutine LevelSelection::Loading_FreeMode(std::string LevelName) { return Load(std::move(LevelName), true); }

platform::Coroutine LevelSelection::Load(std::string levelName, bool freeMode) {
    // A reference to the member, not a copy, so the clean-up after the wait sees the dialogue as
    // it is then. levelName is taken by value because the coroutine outlives the caller's string.
    const platform::Ref<platform::Transform>& dialog = freeMode ? LoadingDailog_freemode : LoadingDailog;
    Steps steps;
    steps.Run(freeMode ? "LoadingDailog_freemode" : "LoadingDailog", [&] { dialog->gameObject()->SetActive(true); });
    // Stored in the member for this kind of load, where isLoading and FollowLoad find it. The
    // local handle keeps the operation alive for the wait below.
    auto load = platform::SceneManager::Current().LoadSceneAsync(levelName);
    (freeMode ? asyncLevelLoad_freemode : asyncLevelLoad) = load;
    (freeMode ? reportedFreeBar_ : reportedLevelBar_) = false;
    // A dialogue fault is reported once the load has begun and goes through faults_, so the
    // coroutine can go on to its wait.
    if (steps.faulted()) faults_.Run(*this, "Loading", [&] { steps.Finish(); });
    // A named wait: GCC 12 destroys a capturing lambda temporary inside co_await twice.
    const platform::WaitUntil loaded{[load] { return load->isDone(); }};
    co_await loaded;
    // Only a failed load comes back here; the scene manager said why. The
    // dialogue comes down so the list can be used again.
    if (load->failed()) {
        engine().log().Warning("LevelSelection: loading " + levelName + " failed; the menu stays");
        // The dialogue may be unassigned, which the first step tolerated, so it is checked before
        // being hidden.
        if (platform::Transform* t = dialog.get()) t->gameObject()->SetActive(false);
    }
}

// The strings name the members for the scene, so odd spellings such as "LoadingDailog" have to
// stay as they are.
MECHA_COMPONENT(LevelSelection) {
    t.Field("myAudio", &LevelSelection::myAudio);
    t.Field("LoadingFiller", &LevelSelection::LoadingFiller);
    t.Field("LoadingDailog", &LevelSelection::LoadingDailog);
    t.Field("LoadingFiller_freemode", &LevelSelection::LoadingFiller_freemode);
    t.Field("LoadingDailog_freemode", &LevelSelection::LoadingDailog_freemode);
    t.Field("levelBtns", &LevelSelection::levelBtns);
    t.Field("BtnText", &LevelSelection::BtnText);
    t.Field("BtnHover", &LevelSelection::BtnHover);
    t.Field("Selectbtn", &LevelSelection::Selectbtn);
    t.Field("unlocklevels", &LevelSelection::unlocklevels);
    t.Field("unlocklevels_Alien", &LevelSelection::unlocklevels_Alien);
    t.Field("unlocklevels_Companion", &LevelSelection::unlocklevels_Companion);
    t.Field("unlocklevels_advanced", &LevelSelection::unlocklevels_advanced);
    t.Field("ClickSound", &LevelSelection::ClickSound);
    t.Field("ClickSound_2", &LevelSelection::ClickSound_2);
    t.Field("mode", &LevelSelection::mode);
    t.Field("levelbags", &LevelSelection::levelbags);
    t.Field("bagindex", &LevelSelection::bagindex);
    t.Field("leftbtn", &LevelSelection::leftbtn);
    t.Field("rightbtn", &LevelSelection::rightbtn);

    // These names are how scene events reach the methods; renaming a method must leave its string
    // unchanged.
    t.Op("levelbagbox", &LevelSelection::levelbagbox);
    t.Op("UnlockLevels", &LevelSelection::UnlockLevels);
    t.Op("UnlockLevels_OpenWorld", &LevelSelection::UnlockLevels_OpenWorld);
    t.Op("UnlockAllLevels", &LevelSelection::UnlockAllLevels);
    t.Op("PlayClickSound", &LevelSelection::PlayClickSound);
    t.Op("SelectLevel", &LevelSelection::SelectLevel);
    t.Op("PlayLevel", &LevelSelection::PlayLevel);
    t.Op("FreeMode", &LevelSelection::FreeMode);
    t.Op("OpenWorldMode", &LevelSelection::OpenWorldMode);
    t.Op("BackToMenu", &LevelSelection::BackToMenu);
    t.Op("Left", &LevelSelection::Left);
    t.Op("Right", &LevelSelection::Right);
}

}  // namespace game
