/*
 * Turns rewards into level points and drives the level to a single outcome. A reward passes
 * through AddPoints and then TestForVictory, which starts a timed chain: PlayerVictory shows the
 * banner, WinDelay follows, and GameOverUI opens the dialog. Defeats enter through GameOverUI or
 * timeover. These paths share the flags victoryStarted_, victoryShown_ and defeatStarted_, which
 * are set before the work they protect, so a late call finds the level already decided. The dialog
 * buttons save the level to play first and then start Loading, which swaps the scene.
 */
#include "level/UIManager.h"

#include <algorithm>
#include <array>
#include <string>

#include "ads/AdsManager.h"
#include "common/ClampedAdd.h"
#include "level/GameManager.h"
#include "level/LevelStats.h"
#include "common/ComponentOf.h"
#include "common/SavedKeys.h"
#include "menus/MenuSteps.h"
#include "menus/playerPreferenceManagerScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/kits/ads/AdsSdk.h"
#include "platform/kits/analytics/Analytics.h"
#include "platform/kits/weapons/MissileLauncher.h"
#include "platform/scene/AsyncOperation.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace game {

using platform::AudioListener;
using platform::MissingReference;
using platform::Prefs;
using platform::Time;

namespace {

// The flag is passed straight to SetActive, so DisableAllControls(true) switches the controls on
// and false switches them off.
void SetAllActive(const std::vector<UIManager::ObjectRef>& list, const char* field, bool active) {
    ForEachListed(list, field, [active](const UIManager::ObjectRef& o) { o->SetActive(active); });
}

void AddToSaved(const char* key, int amount) { Prefs::SetInt(key, Prefs::GetInt(key) + amount); }

// Open-world tasks (0-based) after which the next task loads behind an interstitial.
constexpr std::array<int, 6> kTasksWithInterstitial = {2, 5, 8, 10, 12, 14};

}  // namespace

// The pause and defeat dialogs leave both time scale and volume at 0, and Restart and NextLevel do
// not restore them. The next gameplay scene gets them back here.
void UIManager::Awake() {
    Time::SetTimeScale(1);
    instance = this;
    AudioListener::SetVolume(1);
}

// The mode read here decides later which saved keys UnlockLevel and NextLevel touch. gainedPTS
// opens with the coin balance and changes to the level's points at the first ShowLevelPoints.
void UIManager::Start() {
    vIndex = Prefs::GetInt(keys::VehicleIndex);
    mode = Prefs::GetInt(keys::mode);
    GameManager::instance->bars->SetActive(false);
    gainedPTS->text = std::to_string(playerPreferenceManagerScript::instance->GetTotalGolds());
}

// Ends the ad subscription together with this object, for the case where the awaited ad event
// never came.
void UIManager::OnDestroy() { StopListeningForNativeAd(); }

// ---- Points ------------------------------------------------------------------

void UIManager::AddToReward(int enemyPoints) {
    AddPoints(enemyPoints);
    TestForVictory();
}

// The respawn is scheduled before the victory test, so the winning kill also queues a replacement.
void UIManager::AddToReward(int enemyPoints, int spawnvalue) {
    AddPoints(enemyPoints);
    StartCoroutine(SpawnEnemy(spawnvalue));
    TestForVictory();
}

// The coin call receives the reward of this one kill, not a new balance. count goes up by one per
// reward whatever its size: rewards of 50 and 30 on a fresh level give 80 points and a count of 2.
void UIManager::AddPoints(int enemyPoints) {
    playerPreferenceManagerScript::instance->SetTotalGolds(enemyPoints);
    currentPoints = ClampedAdd(currentPoints, enemyPoints);
    ShowLevelPoints();
    count = ClampedAdd(count, 1);
}

void UIManager::TestForVictory() {
    // A level is decided once: no victory after a defeat, nor once the player is dead.
    if (victoryStarted_ || defeatStarted_ || currentPoints < GameManager::instance->levelStats->pointsToWin) return;
    // gameOver is tested besides defeatStarted_ because the latter is set only when a defeat
    // dialog opens, which can be some time after the death.
    if (GameManager::instance->gameOver) return;
    // Set before the delay starts, so a reward arriving during that second cannot queue a second
    // PlayerVictory, and TimerUI stops its clock at once. Reaching the target exactly is enough:
    // with a target of 100, both 100 and 110 points get here.
    victoryStarted_ = true;
    Steps()
        .Run("hidecanvas", [&] { HideBehindDialog(hidecanvas, "hidecanvas"); })
        .Run("levelcompletehurdle", [&] { levelcompletehurdle->SetActive(true); })
        .Run("PlayerVictory", [&] { Invoke("PlayerVictory", kVictoryDelay); })
        .Finish();
}

void UIManager::ShowLevelPoints() {
    Steps()
        .Run("gainedPTS", [&] { gainedPTS->text = std::to_string(currentPoints); })
        .Run("freemodePTS", [&] { freemodePTS->text = std::to_string(currentPoints); })
        .Run("totalPTS", [&] { totalPTS->text = std::to_string(GameManager::instance->levelStats->pointsToWin); })
        .Finish();
}

// The enemy count is read after the wait, so it reflects kills and spawns made in the meantime.
// With alwaysActiveEnemies at 3, a replacement appears if num is 2 by then, but not if it is
// already 3.
platform::Coroutine UIManager::SpawnEnemy(int value) {
    co_await platform::WaitForSeconds{kRespawnDelay};
    GameManager& gm = *GameManager::instance;
    if (gm.num < gm.alwaysActiveEnemies) {
        gm.spOnce = false;
        gm.SpawnEnemyOnce(value);
    }
}

// ---- Outcome ---------------------------------------------------------------------

void UIManager::PlayerVictory() {
    AudioListener::SetVolume(0);
    Steps()
        .Run("victoryImg", [&] { victoryImg->SetActive(true); })
        .Run("hidecontrol", [&] { HideBehindDialog(hidecontrol, "hidecontrol"); })
        .Finish();
    // With the one-second delay before the banner, the dialog opens about six seconds after the
    // winning reward.
    Invoke("WinDelay", kBannerSeconds);
}

// iscomplete is set on this path only; WinAnimationDelay asks for the same dialog without touching
// it.
void UIManager::WinDelay() {
    iscomplete = true;
    GameOverUI(true);
}

void UIManager::WinAnimationDelay() { GameOverUI(true); }
void UIManager::LoseDelay() { GameOverUI(false); }
void UIManager::LoseTimeDelay() { timeover(); }

void UIManager::timeover() {
    // The clock keeps running behind the victory dialog; a won level stays won.
    if (victoryStarted_ || defeatStarted_) return;
    // Raised before the steps, so a defeat requested by a delayed call is refused by GameOverUI.
    // Unlike that method, this one does not mute the sound itself; TimerUI does so before calling
    // it.
    defeatStarted_ = true;
    Steps()
        .Run("levelfailedsound", [&] { GameManager::instance->levelfailedsound->SetActive(true); })
        .Run("outcome figures", [&] { WriteOutcomeFigures(); })
        .Run("hidecontrol", [&] { HideBehindDialog(hidecontrol, "hidecontrol"); })
        .Run("LoseDialouge", [&] { LoseDialouge->SetActive(true); })
        .Run("time", [&] {
            isdialogOpen = true;
            Time::SetTimeScale(0);
        })
        .Finish();
}

// The two outcomes test different flags. A normal win arrives with victoryStarted_ already true,
// so that flag must not block it, and victoryShown_ stops the repeat instead. A defeat is refused
// as soon as the victory sequence has begun, even while only the banner shows.
void UIManager::GameOverUI(bool result) {
    // The victory dialog and what it saves and reports happen once per level,
    // however many ways ask for it (the banner's delay, a dialog animation event).
    if (result && (victoryShown_ || defeatStarted_)) return;
    // A defeat (a late shot, the death delay) never follows a victory, nor a defeat.
    if (!result && (victoryStarted_ || defeatStarted_)) return;
    AudioListener::SetVolume(0);
    Steps steps;
    if (result) {
        victoryShown_ = true;
        // Also set here because a call with true can come without TestForVictory; from now on
        // defeats and the level clock are held off in that case too.
        victoryStarted_ = true;
        // The coins are written before the dialog opens, so its counters count to them.
        steps.Run("levelcompletesound", [&] { GameManager::instance->levelcompletesound->SetActive(true); })
            .Run("totalcoins",
                 [&] { totalcoins->text = std::to_string(playerPreferenceManagerScript::instance->GetTotalGolds()); })
            .Run("outcome figures", [&] { WriteOutcomeFigures(); })
            // The banner has said it; the dialog takes its place on the screen.
            .Run("victoryImg", [&] { victoryImg->SetActive(false); })
            .Run("hidecontrol", [&] { HideBehindDialog(hidecontrol, "hidecontrol"); })
            .Run("WinDialouge", [&] { WinDialouge->SetActive(true); })
            .Run("LevelPoints", [&] { AddToSaved(keys::LevelPoints, currentPoints); })
            .Run("Next", [&] {
                // Both sides are scene settings and 0-based: with the defaults the button hides at
                // index 49, the fiftieth level.
                if (Prefs::GetInt(levelKey) == lastLevel) Next->SetActive(false);
            })
            .Run("Next", [&] {
                if (Prefs::GetInt(keys::CurrentLevel_OpenWorld) == kLastLevelIndex)
                    Next->SetActive(false);
                else
                    UnlockLevel();
            })
            .Run("analytics", [&] {
                engine().System<platform::Analytics>().NewProgressionEvent(
                    platform::ProgressionStatus::Start, "Level " + std::to_string(GameManager::instance->levelNo) + " Won");
            })
            .Run("missile", [&] {
                // The victory dialog leaves the time scale alone, so the game moves on behind it
                // and the missiles must stop seeking targets. The open-dialog flag also makes
                // NativeAddLoadedd ignore ad events until a button clears it.
                isdialogOpen = true;
                MissileLaunch(false);
            })
            .Run("interstitial", [&] { AdsManager::Instance->ShowInterstitial(AdPlacement::OnSuccess); });
    } else {
        // Set before the sound, dialog and ad steps, so neither a reward nor the clock can open
        // another outcome from here on.
        defeatStarted_ = true;
        steps.Run("levelfailedsound", [&] { GameManager::instance->levelfailedsound->SetActive(true); })
            .Run("outcome figures", [&] { WriteOutcomeFigures(); })
            .Run("hidecontrol", [&] { HideBehindDialog(hidecontrol, "hidecontrol"); })
            .Run("LoseDialouge", [&] { LoseDialouge->SetActive(true); })
            .Run("missile", [&] { MissileLaunch(false); })
            .Run("time", [&] { Time::SetTimeScale(0); })
            .Run("analytics", [&] {
                engine().System<platform::Analytics>().NewProgressionEvent(
                    platform::ProgressionStatus::Start, "Level " + std::to_string(GameManager::instance->levelNo) + " Lost");
            })
            .Run("dialog", [&] { isdialogOpen = true; })
            .Run("interstitial", [&] { AdsManager::Instance->ShowInterstitial(AdPlacement::OnFailure); });
    }
    steps.Finish();
}

void UIManager::WriteOutcomeFigures() {
    const std::string points = std::to_string(currentPoints);
    ForEachListed(outcomePoints, "outcomePoints", [&](const TextRef& t) { t->text = points; });
    // Scenes without coin texts skip reading the balance.
    if (outcomeCoins.empty()) return;
    const std::string coins = std::to_string(TotalGolds());
    ForEachListed(outcomeCoins, "outcomeCoins", [&](const TextRef& t) { t->text = coins; });
}

// Raises the unlocked level only when the level just won is the highest one unlocked. Winning
// level 3 with 3 unlocked makes it 4; replaying level 2 afterwards changes nothing. It must run
// before NextLevel moves the current-level key, or the comparison would use the wrong level. Free
// mode unlocks nothing.
void UIManager::UnlockLevel() {
    if (mode == modes::classic) {
        if (Prefs::GetInt(levelKey) == Prefs::GetInt(unlockKey)) AddToSaved(unlockKey.c_str(), 1);
    } else if (mode == modes::openWorld) {
        if (Prefs::GetInt(keys::CurrentLevel_OpenWorld) == Prefs::GetInt(keys::UnlockedLevels_OpenWorld))
            AddToSaved(keys::UnlockedLevels_OpenWorld, 1);
    }
}

// ---- Dialog buttons ------------------------------------------------------------------

void UIManager::NextLevel() {
    // Cleared before the load, because NativeAddLoadedd does nothing while a dialog counts as
    // open.
    isdialogOpen = false;
    ListenForNativeAd();
    if (mode == modes::classic)
        AddToSaved(levelKey.c_str(), 1);
    else if (mode == modes::openWorld || mode == modes::freeMode)
        AddToSaved(keys::CurrentLevel_OpenWorld, 1);
    // The saved level has already been advanced, so the scene being loaded can read the new index.
    StartCoroutine(Loading(playScene));
    if (mode == modes::openWorld) {
        // The saved key already points to the next task here, so the finished one is taken from
        // GameManager. A finished task 5 asks for an interstitial, a finished task 6 does not.
        const int finished = GameManager::instance->levelNo;
        if (std::find(kTasksWithInterstitial.begin(), kTasksWithInterstitial.end(), finished) !=
            kTasksWithInterstitial.end())
            AdsManager::Instance->ShowInterstitial(AdPlacement::OnSuccess);
    }
}

// Leaves the saved level unchanged, so the play scene is loaded for the same level again.
void UIManager::Restart() {
    isdialogOpen = false;
    ListenForNativeAd();
    StartCoroutine(Loading(playScene));
}

void UIManager::Menu() {
    isdialogOpen = false;
    ListenForNativeAd();
    StartCoroutine(Loading("MainMenu"));
}

// The name is taken by value because the coroutine outlives the call that starts it; a reference
// could dangle by the time the failure message uses it.
platform::Coroutine UIManager::Loading(std::string sceneName) {
    LoadingDialouge->SetActive(true);
    asyncOperation = platform::SceneManager::Current().LoadSceneAsync(sceneName);
    // A local share of the operation keeps this wait tied to its own load, even if another call
    // replaces asyncOperation.
    const std::shared_ptr<platform::AsyncOperation> load = asyncOperation;
    // A named awaiter: GCC 12 destroys a capturing lambda temporary inside a
    // co_await expression twice.
    const platform::WaitUntil loaded{[load] { return load->isDone(); }};
    co_await loaded;
    // Only a failed load comes back here (a good one replaced this scene).
    // The scene manager has logged why; take the loading dialog down so the
    // dialog behind it can be used again.
    if (load->failed()) {
        engine().log().Warning("UIManager: loading " + sceneName + " failed; the level stays");
        LoadingDialouge->SetActive(false);
    }
}

// Hides the controls through HideBehindDialog, so that Resume can bring back exactly those. The
// interstitial is requested last, after the game has been frozen and muted.
void UIManager::Pause() {
    Steps()
        .Run("click", [&] { click->PlayOneShot(clicksound); })
        .Run("hidecontrol", [&] { HideBehindDialog(hidecontrol, "hidecontrol"); })
        .Run("PauseDialouge", [&] { PauseDialouge->SetActive(true); })
        .Run("missile", [&] { MissileLaunch(false); })
        .Run("time", [&] {
            Time::SetTimeScale(0);
            AudioListener::SetVolume(0);
            isdialogOpen = true;
        })
        .Run("interstitial", [&] { AdsManager::Instance->ShowInterstitial(AdPlacement::OnPause); })
        .Finish();
}

// Counterpart of Pause. Time scale, volume and missile seeking are set to fixed values rather than
// to what they were before the pause.
void UIManager::Resume() {
    Steps()
        .Run("click", [&] { click->PlayOneShot(clicksound); })
        .Run("PauseDialouge", [&] { PauseDialouge->SetActive(false); })
        .Run("hidden controls", [&] { ShowWhatTheDialogHid(); })
        .Run("missile", [&] { MissileLaunch(true); })
        .Run("time", [&] {
            isdialogOpen = false;
            Time::SetTimeScale(1);
            AudioListener::SetVolume(1);
        })
        .Finish();
}

// ---- Controls -------------------------------------------------------------------------

void UIManager::DisableAllControls(bool controls) { SetAllActive(Controls, "Controls", controls); }

// Records an object only if it was active, so something hidden earlier for another reason stays
// hidden after Resume. This also lets the victory path call it twice, with hidecanvas and later
// hidecontrol: the form's canvases are inactive by the second call and are not recorded again.
// Only root canvases are switched, since nested ones disappear with their root.
void UIManager::HideBehindDialog(const std::vector<ObjectRef>& list, const char* field) {
    auto hide = [this](platform::GameObject* o) {
        if (!o->activeSelf()) return;
        o->SetActive(false);
        hiddenByDialog_.emplace_back(o);
    };
    // The form's own canvases first: a missing entry of the list is reported
    // after them, and keeps nothing on the screen.
    if (GameManager* gm = GameManager::instance.get())
        if (platform::GameObject* form = gm->activePlayer.get())
            for (platform::Canvas* canvas : form->GetComponentsInChildren<platform::Canvas>())
                if (canvas->isRootCanvas()) hide(canvas->gameObject());
    ForEachListed(list, field, [&](const ObjectRef& o) { hide(&*o); });
}

// Objects destroyed while the dialog was open are skipped. The list is emptied so the next pause
// starts its own record.
void UIManager::ShowWhatTheDialogHid() {
    for (const ObjectRef& o : hiddenByDialog_)
        if (platform::GameObject* go = o.get()) go->SetActive(true);
    hiddenByDialog_.clear();
}

// Fires nothing: it switches target seeking on or off for the launchers in the list.
void UIManager::MissileLaunch(bool launch) {
    ForEachListed(missile, "missile", [launch](const ObjectRef& m) {
        // A form removed at its death (the car leaves a wreck) has no launcher left to switch.
        if (m.identity() && !m) return;
        ComponentOf<platform::MissileLauncher>(m).targetSeeking = launch;
    });
}

// ---- Open-world tasks -----------------------------------------------------------------

void UIManager::OpenWorldTaskCompleted() {
    // A task is won once: a second win signal would load the task after next.
    if (taskCompleted_) return;
    taskCompleted_ = true;
    // The task is won: a death while the next task waits to load changes nothing.
    victoryStarted_ = true;
    // Must come before the delayed ReloadTask2, whose NextLevel advances the current-task key that
    // this comparison reads.
    UnlockLevel();
    Steps()
        .Run("hidecontrol", [&] { HideBehindDialog(hidecontrol, "hidecontrol"); })
        .Run("TaskCompleted", [&] { TaskCompleted->SetActive(true); })
        .Finish();
    // Leaves the banner up for five seconds and then goes to the next task without a button press.
    Invoke("ReloadTask2", kBannerSeconds);
}

void UIManager::ReloadTask2() { NextLevel(); }

// ---- Native ads -------------------------------------------------------------------------

void UIManager::NativeAddLoadedd() {
    // An event that arrives while a dialog is open is dropped, but the subscription stays, so a
    // later one can still register the ad. The first accepted event ends the subscription.
    if (isdialogOpen) return;
    AdsManager::Instance->RegisterNativeAd();
    StopListeningForNativeAd();
}

void UIManager::ListenForNativeAd() {
    if (nativeAdToken_ != 0) return;  // one listener, so the ad is registered once
    // The handler holds a Ref instead of a bare this, and checks it at each event, so an event
    // after this object is gone does nothing.
    platform::Ref<UIManager> self(this);
    nativeAdToken_ = engine().System<platform::AdsSdk>().nativeAdShown.Subscribe([self](int) {
        if (UIManager* ui = self.get()) ui->engine().Guard(ui, "NativeAddLoadedd", [ui] { ui->NativeAddLoadedd(); });
    });
}

// A token of 0 means not subscribed, which makes repeated calls harmless. The SDK is looked up
// with a null check, and the token is cleared even when the SDK is not found.
void UIManager::StopListeningForNativeAd() {
    if (nativeAdToken_ == 0) return;
    if (auto* sdk = engine().FindSystem<platform::AdsSdk>()) sdk->nativeAdShown.Unsubscribe(nativeAdToken_);
    nativeAdToken_ = 0;
}

// Registers the fields and operations under string names. The names given to Invoke, such as
// "PlayerVictory", "WinDelay" and "ReloadTask2", appear among the operations, so keep both
// spellings in step when renaming. The private outcome flags are not registered.
MECHA_COMPONENT(UIManager) {
    t.Priority(UIManager::kPriority);
    t.Field("playerControls", &UIManager::playerControls);
    t.Field("GeneralControls", &UIManager::GeneralControls);
    t.Field("RobotControls", &UIManager::RobotControls);
    t.Field("clipAudio", &UIManager::clipAudio);
    t.Field("missile", &UIManager::missile);
    t.Field("Controls", &UIManager::Controls);
    t.Field("PauseDialouge", &UIManager::PauseDialouge);
    t.Field("LoadingDialouge", &UIManager::LoadingDialouge);
    t.Field("WinDialouge", &UIManager::WinDialouge);
    t.Field("LoseDialouge", &UIManager::LoseDialouge);
    t.Field("Next", &UIManager::Next);
    t.Field("currentPoints", &UIManager::currentPoints);
    t.Field("count", &UIManager::count);
    t.Field("gainedPTS", &UIManager::gainedPTS);
    t.Field("freemodePTS", &UIManager::freemodePTS);
    t.Field("totalPTS", &UIManager::totalPTS);
    t.Field("hasSkipped", &UIManager::hasSkipped);
    t.Field("temp", &UIManager::temp);
    t.Field("PointAnim", &UIManager::PointAnim);
    t.Field("vIndex", &UIManager::vIndex);
    t.Field("mode", &UIManager::mode);
    t.Field("iscomplete", &UIManager::iscomplete);
    t.Field("isdialogOpen", &UIManager::isdialogOpen);
    t.Field("victoryImg", &UIManager::victoryImg);
    t.Field("TaskCompleted", &UIManager::TaskCompleted);
    t.Field("hidecontrol", &UIManager::hidecontrol);
    t.Field("totalcoins", &UIManager::totalcoins);
    t.Field("levelcompletehurdle", &UIManager::levelcompletehurdle);
    t.Field("hidecanvas", &UIManager::hidecanvas);
    t.Field("click", &UIManager::click);
    t.Field("clicksound", &UIManager::clicksound);
    t.Field("outcomePoints", &UIManager::outcomePoints);
    t.Field("outcomeCoins", &UIManager::outcomeCoins);
    t.Field("levelKey", &UIManager::levelKey);
    t.Field("unlockKey", &UIManager::unlockKey);
    t.Field("lastLevel", &UIManager::lastLevel);
    t.Field("playScene", &UIManager::playScene);

    // The casts pick one overload each; the bare member address would be ambiguous.
    t.Op("AddToReward", static_cast<void (UIManager::*)(int)>(&UIManager::AddToReward));
    t.Op("AddToReward", static_cast<void (UIManager::*)(int, int)>(&UIManager::AddToReward));
    t.Op("ShowLevelPoints", &UIManager::ShowLevelPoints);
    t.Op("PlayerVictory", &UIManager::PlayerVictory);
    t.Op("WinDelay", &UIManager::WinDelay);
    t.Op("WinAnimationDelay", &UIManager::WinAnimationDelay);
    t.Op("LoseDelay", &UIManager::LoseDelay);
    t.Op("LoseTimeDelay", &UIManager::LoseTimeDelay);
    t.Op("timeover", &UIManager::timeover);
    t.Op("GameOverUI", &UIManager::GameOverUI);
    t.Op("UnlockLevel", &UIManager::UnlockLevel);
    t.Op("NextLevel", &UIManager::NextLevel);
    t.Op("Restart", &UIManager::Restart);
    t.Op("Menu", &UIManager::Menu);
    t.Op("Pause", &UIManager::Pause);
    t.Op("Resume", &UIManager::Resume);
    t.Op("DisableAllControls", &UIManager::DisableAllControls);
    t.Op("MissileLaunch", &UIManager::MissileLaunch);
    t.Op("OpenWorldTaskCompleted", &UIManager::OpenWorldTaskCompleted);
    t.Op("ReloadTask2", &UIManager::ReloadTask2);
    t.Op("NativeAddLoadedd", &UIManager::NativeAddLoadedd);
    // Loading is a coroutine, so the operation wraps it in StartCoroutine, as the dialog buttons
    // do.
    t.Op("Loading", platform::ArgType::String,
         [](UIManager& ui, const platform::Value& v) { ui.StartCoroutine(ui.Loading(std::get<std::string>(v))); });
}

}  // namespace game
