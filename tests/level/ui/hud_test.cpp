// The HUD during play: rewards and their points, coins and replacement
// enemies; pause and resume; control groups and launchers; the scene changes
// of the dialog buttons behind the loading dialog; open-world task wins; the
// native-ad hook.
#include "HudRig.h"

using namespace uitest;

namespace {

using HudPlayTest = HudTest;

TEST_F(HudPlayTest, RewardsAddPointsAndCoinsAndRefreshTheTexts) {
    Prefs::SetInt(game::keys::totalGolds, 500);
    Build(1000);
    Frames(1);
    EXPECT_EQ(ui->gainedPTS->text, "500") << "before any reward the points text shows the coin balance";

    ui->AddToReward(30);
    // 30 - 5 = 25 points, and the coins move by the same sum: 500 + 25 = 525. The target of 1000
    // is far off, so the canvas stays and no victory starts.
    ui->AddToReward(-5);  // a receiver's points are taken as they come
    EXPECT_EQ(ui->currentPoints, 25);
    EXPECT_EQ(ui->count, 2);
    EXPECT_EQ(Prefs::GetInt(game::keys::totalGolds), 525);
    EXPECT_EQ(ui->gainedPTS->text, "25");
    EXPECT_EQ(ui->freemodePTS->text, "25");
    EXPECT_EQ(ui->totalPTS->text, "1000");
    EXPECT_TRUE(Active(ui->hidecanvas[0]));
    EXPECT_FALSE(ui->victoryStarted());
}

TEST_F(HudPlayTest, ARobotKillAsksForAReplacementSevenSecondsLater) {
    Build(1000);
    Frames(1);
    gm->spOnce = true;
    gm->num = 1;
    ui->AddToReward(20, 0);
    EXPECT_EQ(Prefs::GetInt(game::keys::totalGolds), 20);
    EXPECT_EQ(ui->currentPoints, 20);

    Seconds(6.9f);
    EXPECT_EQ(Copies("EnemyRobot(Clone)"), 0);
    EXPECT_TRUE(gm->spOnce);
    Seconds(0.2f);
    ASSERT_EQ(Copies("EnemyRobot(Clone)"), 1);
    EXPECT_EQ(engine.Find("EnemyRobot(Clone)")->transform().position().x, 80.0f) << "at the spawn point";
    EXPECT_TRUE(gm->spOnce) << "SpawnEnemyOnce spent the request";

    // With the enemy count at its limit when the 7 s are over, nothing spawns.
    ui->AddToReward(20, 0);
    Seconds(3.0f);
    // The limit is reached 3 s into the second wait, after the request was made. That no new copy
    // appears shows that the enemy count is read when the delay runs out, not when the reward is
    // given.
    gm->num = gm->alwaysActiveEnemies;
    Seconds(4.5f);
    EXPECT_EQ(Copies("EnemyRobot(Clone)"), 1);
}

// The delay runs in game time: 3 s before the pause and 4.1 s after it make 7.1 s, just over the 7
// s needed, while the 10 s between count for nothing because Pause sets the time scale to 0.
TEST_F(HudPlayTest, ReplacementRequestsHoldDuringPause) {
    Build(1000);
    Frames(1);
    ui->AddToReward(20, 0);
    Seconds(3.0f);
    ui->Pause();
    Seconds(10.0f);
    EXPECT_EQ(Copies("EnemyRobot(Clone)"), 0);
    ui->Resume();
    Seconds(4.1f);
    EXPECT_EQ(Copies("EnemyRobot(Clone)"), 1);
}

TEST_F(HudPlayTest, PauseAndResume) {
    Build();
    Frames(1);
    ui->hidecontrol[1]->SetActive(false);  // hidden already, as during a form change
    ui->Pause();
    EXPECT_TRUE(ui->click->isPlaying());
    EXPECT_TRUE(Active(ui->PauseDialouge));
    EXPECT_FALSE(Active(ui->hidecontrol[0])) << "nothing behind the dialog takes a finger";
    EXPECT_FALSE(launcher->targetSeeking);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_TRUE(ui->isdialogOpen);
    EXPECT_EQ(Interstitials("OnPause"), 1);

    // The click from Pause may still be sounding; once it is stopped, the next check proves that
    // Resume plays its own.
    ui->click->Stop();
    ui->Resume();
    EXPECT_TRUE(ui->click->isPlaying());
    EXPECT_FALSE(Active(ui->PauseDialouge));
    EXPECT_TRUE(Active(ui->hidecontrol[0]));
    EXPECT_FALSE(Active(ui->hidecontrol[1])) << "RESUME shows only what the pause hid";
    EXPECT_TRUE(launcher->targetSeeking);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_FALSE(ui->isdialogOpen);
    EXPECT_EQ(Interstitials("OnPause"), 1);
}

TEST_F(HudPlayTest, ControlGroupsAndLaunchers) {
    Build();
    Frames(1);
    ui->DisableAllControls(false);
    for (const auto& c : ui->Controls) EXPECT_FALSE(c->activeSelf());
    ui->DisableAllControls(true);
    for (const auto& c : ui->Controls) EXPECT_TRUE(c->activeSelf());

    // A launcher slot without its launcher is named; the others still switch.
    GameObject* bare = Child(ui->gameObject(), "Bare");
    GameObject* second = Child(ui->gameObject(), "Launcher2");
    auto* other = second->AddComponent<MissileLauncher>();
    ui->missile = {bare, second};
    // The bare slot stands first, so the second launcher switching off shows that the loop goes on
    // after a fault; the false result still reports it.
    EXPECT_FALSE(ui->CallOperation("MissileLaunch", false));
    EXPECT_FALSE(other->targetSeeking);
    EXPECT_TRUE(engine.log().Contains("missile[0]: no MissileLauncher on /HUD/Bare"));

    // A launcher removed with its form (the car leaves a wreck at its death)
    // is passed over without a fault.
    GameObject* gone = Child(ui->gameObject(), "Launcher3");
    gone->AddComponent<MissileLauncher>();
    ui->missile = {gone, second};
    // The entry in missile still refers to this object, and the frame lets its destruction take
    // effect before the launchers are switched.
    engine.Destroy(gone);
    Frames(1);
    EXPECT_TRUE(ui->CallOperation("MissileLaunch", true));
    EXPECT_TRUE(other->targetSeeking);
}

// Each dialog button's saved index and the scene it loads.
struct SceneChangeCase {
    const char* name;
    const char* button;
    int mode;
    // The saved level and task expected after the press. Each case starts from level 4 and task 7,
    // so a 5 or an 8 marks the index that moved on.
    int wantLevel, wantTask;
    const char* wantMarker;
};

// GoogleTest picks up this overload and prints the case's name on a failure instead of the
// struct's raw bytes.
void PrintTo(const SceneChangeCase& c, std::ostream* os) { *os << c.name; }

class SceneChangeTest : public HudTest, public ::testing::WithParamInterface<SceneChangeCase> {};

TEST_P(SceneChangeTest, LoadsBehindTheLoadingDialog) {
    const SceneChangeCase& c = GetParam();
    Prefs::SetInt(game::keys::mode, c.mode);
    Prefs::SetInt(CurrentLevel, 4);
    Prefs::SetInt(CurrentLevel_OpenWorld, 7);
    Build();
    // Two objects a frame stretch the load over several frames; if it finished in one, the loop
    // below would see no progress between 0 and kReadyProgress.
    engine.System<SceneManager>().SetObjectsPerFrame(2);
    Frames(1);
    ui->isdialogOpen = true;
    ASSERT_TRUE(ui->CallOperation(c.button));
    EXPECT_FALSE(ui->isdialogOpen);
    EXPECT_TRUE(Active(ui->LoadingDialouge));
    EXPECT_EQ(Prefs::GetInt(CurrentLevel), c.wantLevel);
    EXPECT_EQ(Prefs::GetInt(CurrentLevel_OpenWorld), c.wantTask);

    // This copy keeps the operation alive after the HUD has gone with the old scene. Once the load
    // is done, ui must not be used, only load and engine.
    const std::shared_ptr<AsyncOperation> load = ui->asyncOperation;
    ASSERT_TRUE(load);
    // The std::string on one side makes == compare characters; two const char pointers would
    // compare addresses.
    EXPECT_EQ(load->sceneName(), c.wantMarker == std::string("MainMenuMarker") ? "MainMenu" : "GamePlay");
    float last = load->progress();
    int frames = 0;
    bool sawMiddle = false;
    while (!load->isDone() && frames < 100) {
        EXPECT_TRUE(engine.Find("HUD")) << "the level stays until the new scene is ready";
        Frames(1);
        ++frames;
        EXPECT_GE(load->progress(), last);
        if (load->progress() > 0 && load->progress() < AsyncOperation::kReadyProgress) sawMiddle = true;
        last = load->progress();
    }
    ASSERT_TRUE(load->isDone());
    EXPECT_FALSE(load->failed());
    EXPECT_TRUE(sawMiddle) << "the load spreads over frames";
    EXPECT_EQ(load->progress(), 1.0f);
    EXPECT_TRUE(engine.Find(c.wantMarker));
    EXPECT_FALSE(engine.Find("HUD"));
}

// NextLevel moves one index, chosen by mode: mode 0 takes the level from 4 to 5, modes 1 and 3
// take the task from 7 to 8. Restart and Menu leave both as saved. The lambda makes the case name
// part of the test name, so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Buttons, SceneChangeTest,
    ::testing::Values(SceneChangeCase{"NextClassic", "NextLevel", 0, 5, 7, "NextLevelMarker"},
                      SceneChangeCase{"NextOpenWorld", "NextLevel", 1, 4, 8, "NextLevelMarker"},
                      SceneChangeCase{"NextFreeModeAdvancesTheTask", "NextLevel", 3, 4, 8, "NextLevelMarker"},
                      SceneChangeCase{"Restart", "Restart", 0, 4, 7, "NextLevelMarker"},
                      SceneChangeCase{"Menu", "Menu", 1, 4, 7, "MainMenuMarker"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudPlayTest, AFailedLoadTakesTheLoadingDialogDown) {
    Build();
    Frames(1);
    // The dialog has to be up as soon as StartCoroutine returns, before any frame; the frames that
    // follow let the load fail and the coroutine take the dialog down.
    ui->StartCoroutine(ui->Loading("NoSuchScene"));
    EXPECT_TRUE(Active(ui->LoadingDialouge));
    Frames(3);
    EXPECT_TRUE(ui->asyncOperation->failed());
    EXPECT_FALSE(Active(ui->LoadingDialouge));
    EXPECT_TRUE(engine.log().Contains("UIManager: loading NoSuchScene failed; the level stays"));
}

class TaskInterstitialTest : public HudTest, public ::testing::WithParamInterface<int> {};

TEST_P(TaskInterstitialTest, OnlyAfterTheChosenTasks) {
    const int task = GetParam();
    Prefs::SetInt(game::keys::mode, 1);
    Build();
    // The request depends on GameManager's levelNo, not on the saved task, which this test leaves
    // unset.
    gm->levelNo = task;
    Frames(1);
    ui->NextLevel();
    const bool wanted = task == 2 || task == 5 || task == 8 || task == 10 || task == 12 || task == 14;
    EXPECT_EQ(Interstitials("OnSuccess"), wanted ? 1 : 0);
}

// Range leaves out its end, so tasks 0 to 15 run: six want one request, the other ten none.
INSTANTIATE_TEST_SUITE_P(Tasks, TaskInterstitialTest, ::testing::Range(0, 16));

TEST_F(HudPlayTest, ClassicNextLevelAsksForNoInterstitial) {
    Build();
    // 2 is one of the numbers that do ask in mode 1, so the zero below comes from the mode.
    gm->levelNo = 2;
    Frames(1);
    ui->NextLevel();
    EXPECT_EQ(Interstitials("OnSuccess"), 0);
}

TEST_F(HudPlayTest, ACompletedTaskUnlocksShowsTheBannerAndLoadsTheNext) {
    Prefs::SetInt(game::keys::mode, 1);
    Prefs::SetInt(CurrentLevel_OpenWorld, 4);
    Prefs::SetInt(UnlockedLevels_OpenWorld, 4);
    Build();
    Frames(1);
    ui->OpenWorldTaskCompleted();
    EXPECT_EQ(Prefs::GetInt(UnlockedLevels_OpenWorld), 5);
    EXPECT_TRUE(Active(ui->TaskCompleted));
    EXPECT_FALSE(Active(ui->hidecontrol[0]));
    EXPECT_FALSE(ui->asyncOperation);

    engine.System<SceneManager>().SetObjectsPerFrame(1);  // the load takes several frames
    // 4.9 s and then 5.02 s bracket the banner's wait of 5 s. The unlock key is written at once,
    // but the current task moves from 4 to 5 only after the wait, together with the load.
    Seconds(4.9f);
    EXPECT_EQ(Prefs::GetInt(CurrentLevel_OpenWorld), 4);
    Seconds(0.12f);
    EXPECT_EQ(Prefs::GetInt(CurrentLevel_OpenWorld), 5);
    ASSERT_TRUE(ui->asyncOperation);
    const std::shared_ptr<AsyncOperation> load = ui->asyncOperation;
    EXPECT_EQ(load->sceneName(), "GamePlay");
    EXPECT_TRUE(AnalyticsNames().empty()) << "the task tracker reports task wins, not the HUD";
    Seconds(1.0f);
    EXPECT_TRUE(load->isDone());
    EXPECT_TRUE(engine.Find("NextLevelMarker"));
}

TEST_F(HudPlayTest, ASecondWinSignalLoadsTheNextTaskOnce) {
    Prefs::SetInt(game::keys::mode, 1);
    Prefs::SetInt(CurrentLevel_OpenWorld, 2);
    Prefs::SetInt(UnlockedLevels_OpenWorld, 2);
    Build();
    // Task 2 is one that asks for an interstitial, so a second advance would show as two requests
    // as well as a task saved as 4.
    gm->levelNo = 2;
    Frames(1);
    ui->OpenWorldTaskCompleted();
    Frames(1);
    ui->OpenWorldTaskCompleted();  // the tracker raising its signal again

    // The signals are one frame apart. A slow load keeps the HUD in place a little longer, so a
    // second countdown, had one been started, would still get to act and be noticed.
    engine.System<SceneManager>().SetObjectsPerFrame(1);  // the load takes several frames
    Seconds(5.2f);
    EXPECT_EQ(Prefs::GetInt(CurrentLevel_OpenWorld), 3) << "no task is skipped";
    EXPECT_EQ(Prefs::GetInt(UnlockedLevels_OpenWorld), 3);
    EXPECT_EQ(Interstitials("OnSuccess"), 1);
}

TEST_F(HudPlayTest, NativeAdHookRegistersOnceWhenNoDialogIsOpen) {
    Build();
    Frames(1);
    AdsSdk& sdk = engine.System<AdsSdk>();
    const std::size_t before = sdk.nativeAdShown.listenerCount();

    // No frame runs after the presses, so the load cannot replace the scene and ui stays valid for
    // the checks.
    ui->Restart();
    ui->Menu();  // a second button press adds no second listener
    EXPECT_TRUE(ui->listensForNativeAd());
    EXPECT_EQ(sdk.nativeAdShown.listenerCount(), before + 1);

    ui->isdialogOpen = true;
    sdk.nativeAdShown.Raise(4);
    EXPECT_FALSE(ads->isNativeAdsCalled) << "an open dialog keeps the ad";
    EXPECT_TRUE(ui->listensForNativeAd());

    // With the dialog closed, the same event sets the flag and takes the listener off, so one
    // registration serves one ad.
    ui->isdialogOpen = false;
    sdk.nativeAdShown.Raise(4);
    EXPECT_TRUE(ads->isNativeAdsCalled);
    EXPECT_FALSE(ui->listensForNativeAd());
}

TEST_F(HudPlayTest, NativeAdHookLetsGoWithTheScene) {
    Build();
    Frames(1);
    AdsSdk& sdk = engine.System<AdsSdk>();
    ui->Restart();
    // Counted with the hook in place, so one less after ClearScene means the HUD removed its
    // listener as it went. From there on ui is dangling, and a listener left behind would make the
    // last raise run into it.
    const std::size_t listening = sdk.nativeAdShown.listenerCount();
    engine.ClearScene();
    EXPECT_EQ(sdk.nativeAdShown.listenerCount(), listening - 1);
    sdk.nativeAdShown.Raise(4);  // reaches nothing freed
}

}  // namespace
