#pragma once
// The gameplay scene's HUD and outcome dialogs. It keeps the level's points,
// decides victory when they reach the level's target, runs the victory and
// defeat sequences, writes the unlock and next-level keys, reports the outcome
// to analytics, asks the ad manager for interstitials and loads the next scene
// in the background behind the loading dialog.
//
// Its Start runs after GameManager's (priority -90 against -100), so the level
// is set up, and the HUD bars GameManager showed are hidden again here.
//
// One victory per level: a reward that arrives after the target was reached
// (a shot already in flight) still pays its points and coins, but never starts
// a second victory sequence, a second "LevelPoints" addition or a second
// analytics event.
//
// One outcome per level: once the victory sequence has begun (or an open-world
// task is won, which happens once however often the tracker signals it) no
// defeat or time-out dialog follows, and once the player is
// dead or a defeat dialog is shown no victory starts.
//
// Nothing behind a dialog shows or takes a finger or a key: when the victory
// begins, the defeat or time-out dialog opens, a task is won or the pause
// dialog opens, the controls of `hidecontrol` (and at the win `hidecanvas`)
// hide, and so do the canvases of the form in play (the robot's attack
// buttons, the car's pedals, a beast's buttons), which the form changes never
// switch themselves. RESUME shows again what the pause hid, and only that.
//
// The outcome dialogs count their numbers up: every text of `outcomePoints`
// gets the level's points and every text of `outcomeCoins` (and `totalcoins`)
// the coin balance before its dialog is switched on, so a counter on them
// (CounnterEffect reads its text as it is switched on) counts to the real
// figure rather than to what the text held before.
//
// The classic levels' keys are scene settings: the city's gameplay scene keeps
// the defaults ("CurrentLevel", "UnlockedLevels", 50 levels, "GamePlay"); the
// Outskirts, the second map, plays its own 15 levels under the alternate
// level list's "Level" and "UnlockLevel" and reloads "GameScene".
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Ref.h"
#include "platform/kits/KitEvent.h"

namespace platform {
class AsyncOperation;
class AudioSource;
class Text;
}  // namespace platform

namespace game {

class UIManager : public platform::Behaviour {
public:
    using ObjectRef = platform::Ref<platform::GameObject>;
    using TextRef = platform::Ref<platform::Text>;

    static constexpr int kPriority = -90;
    // A reward that reaches the target waits this long before the banner.
    static constexpr float kVictoryDelay = 1.0f;
    // The banner (or the task-completed banner) stays this long before what follows.
    static constexpr float kBannerSeconds = 5.0f;
    // A killed enemy robot is replaced this long after its kill.
    static constexpr float kRespawnDelay = 7.0f;
    // At this 0-based index the victory dialog offers no next level.
    static constexpr int kLastLevelIndex = 49;

    // Last created wins.
    static inline platform::Ref<UIManager> instance;

    ObjectRef playerControls;
    ObjectRef GeneralControls;
    ObjectRef RobotControls;
    platform::Ref<platform::AudioSource> clipAudio;
    std::vector<ObjectRef> missile;  // objects carrying a MissileLauncher
    std::vector<ObjectRef> Controls;
    ObjectRef PauseDialouge;
    ObjectRef LoadingDialouge;
    ObjectRef WinDialouge;
    ObjectRef LoseDialouge;
    ObjectRef Next;
    int currentPoints = 0;
    int count = 0;
    TextRef gainedPTS;
    TextRef freemodePTS;
    TextRef totalPTS;
    std::shared_ptr<platform::AsyncOperation> asyncOperation;  // the scene load in progress
    bool hasSkipped = false;
    ObjectRef temp;
    ObjectRef PointAnim;
    int vIndex = 0;
    int mode = 0;
    bool iscomplete = false;
    bool isdialogOpen = false;
    ObjectRef victoryImg;
    ObjectRef TaskCompleted;
    std::vector<ObjectRef> hidecontrol;
    TextRef totalcoins;
    ObjectRef levelcompletehurdle;
    std::vector<ObjectRef> hidecanvas;
    platform::Ref<platform::AudioSource> click;
    platform::Ref<platform::AudioClip> clicksound;
    std::vector<TextRef> outcomePoints;
    std::vector<TextRef> outcomeCoins;
    std::string levelKey = "CurrentLevel";     // saved 0-based classic level in play
    std::string unlockKey = "UnlockedLevels";  // saved highest unlocked classic level
    int lastLevel = kLastLevelIndex;           // at this classic level the next button hides
    std::string playScene = "GamePlay";        // loaded by the next-level and restart buttons

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // ---- Points ---------------------------------------------------------
    void AddToReward(int enemyPoints);
    // The same, and a replacement enemy robot kRespawnDelay seconds later.
    void AddToReward(int enemyPoints, int spawnvalue);
    void ShowLevelPoints();

    // ---- Outcome ----------------------------------------------------------
    void PlayerVictory();
    void WinDelay();
    void WinAnimationDelay();
    void LoseDelay();
    void LoseTimeDelay();
    void timeover();
    void GameOverUI(bool result);
    void UnlockLevel();

    // ---- Dialog buttons -----------------------------------------------------
    void NextLevel();
    void Restart();
    void Menu();
    void Pause();
    void Resume();

    // ---- Controls -----------------------------------------------------------
    void DisableAllControls(bool controls);
    void MissileLaunch(bool launch);

    // ---- Open-world tasks ---------------------------------------------------
    void OpenWorldTaskCompleted();
    void ReloadTask2();

    // Hook of the ad SDK's native-ad-shown event while a scene change is asked for.
    void NativeAddLoadedd();

    platform::Coroutine Loading(std::string sceneName);
    platform::Coroutine SpawnEnemy(int value);

    // True once this level's victory sequence has begun.
    bool victoryStarted() const { return victoryStarted_; }
    // True while NativeAddLoadedd listens to the ad SDK.
    bool listensForNativeAd() const { return nativeAdToken_ != 0; }

private:
    void AddPoints(int enemyPoints);
    // Writes the outcome dialogs' points and coins (before a dialog opens).
    void WriteOutcomeFigures();
    void TestForVictory();
    void ListenForNativeAd();
    void StopListeningForNativeAd();
    // Hides what of `list` shows and the canvases of the form in play, and
    // remembers them in `hiddenByDialog_`.
    void HideBehindDialog(const std::vector<ObjectRef>& list, const char* field);
    void ShowWhatTheDialogHid();

    bool victoryStarted_ = false;
    bool victoryShown_ = false;
    bool defeatStarted_ = false;  // the defeat or time-out dialog was shown
    bool taskCompleted_ = false;  // the open-world task was won
    platform::ListenerToken nativeAdToken_ = 0;
    std::vector<ObjectRef> hiddenByDialog_;
};

}  // namespace game
