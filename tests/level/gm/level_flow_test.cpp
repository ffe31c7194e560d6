// Level set-up by mode, the objective boxes and the typed objective.
#include "GameplayRig.h"

namespace gmtest {
namespace {

// Each row saves a level and a task, although a mode uses at most one of them. The other often
// points elsewhere, as with task 3 in the first row, so reading the wrong key would show.
struct ModeCase {
    const char* label;
    // 0 is the classic mode, 1 the open world and 3 the free mode.
    int mode;
    int savedLevel;
    int savedTask;
    int playedChild;        // child of the mode's container in play
    const char* title;
    const char* analytics;  // "" when none is sent
    // Whether a wave is already scheduled after the first frame. In the classic rows this begins
    // with index 5.
    bool earlyWave;
};

class StartLevelByMode : public GameplayRig, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(StartLevelByMode, SetsUpTheLevelOfTheSavedMode) {
    const ModeCase& c = GetParam();
    Enter(c.mode, c.savedLevel, c.savedTask);
    engine.Step(kFrame);

    const bool openWorld = c.mode == 1;
    // Free mode has no container of its own and plays from the classic levels.
    GameObject* container = At(openWorld ? "OpenWorldLevels" : "Levels");
    GameObject* played = container->transform().GetChild(c.playedChild)->gameObject();
    EXPECT_TRUE(container->activeSelf());
    EXPECT_EQ(gm->activeLevel.get(), played);
    // A task stays hidden behind its start clock; a level plays at once.
    EXPECT_EQ(played->activeSelf(), !openWorld);
    EXPECT_EQ(gm->levelStats.get(), played->GetComponent<game::LevelStats>());
    // The rig's times carry the index: 100 + 5 = 105 for the sixth classic level, 200 + 1 = 201
    // for the second task.
    EXPECT_FLOAT_EQ(gm->targetTime, (openWorld ? 200.0f : 100.0f) + c.playedChild);
    EXPECT_FLOAT_EQ(timerUI->myTime, gm->targetTime);
    EXPECT_EQ(gm->levelnotext->text, c.title);

    // Free mode shows its own bar in place of the level bar, but otherwise shares the timer and
    // the open-world bar with the classic mode.
    EXPECT_EQ(Active(gm->levelbar), c.mode == 0);
    EXPECT_EQ(Active(gm->freemodebar), c.mode == 3);
    EXPECT_EQ(Active(gm->QuestTime), openWorld);
    EXPECT_EQ(Active(gm->timer), !openWorld);
    EXPECT_EQ(Active(gm->openworldbar), !openWorld);
    if (openWorld) {
        // The start clock of a task is set to 15 s, apart from the task's own time limit checked
        // above.
        EXPECT_FLOAT_EQ(questTimer->myTime, 15.0f);
        EXPECT_EQ(gm->LevelMg.get(), played->GetComponent<game::LevelStatistics>());
    }

    // The player always stands on the single start point.
    EXPECT_EQ(gm->activePlayer->transform().position(), Vector3(5, 0, 5));

    const std::vector<std::string> sent = AnalyticsNames();
    // Compares the whole list, so an extra or repeated event fails as well as a wrong name.
    if (*c.analytics) EXPECT_EQ(sent, std::vector<std::string>{c.analytics});
    else EXPECT_TRUE(sent.empty());

    EXPECT_EQ(gm->IsInvoking("SpawnEnemy"), c.earlyWave);
    EXPECT_EQ(HookFailures(), "");
}

// Titles count from 1 and analytics names from 0: saved level 4 reads "LEVEL: 5" but is sent as
// "No4". The free-mode row saves level 2 and must still play child 0.
INSTANTIATE_TEST_SUITE_P(
    Modes, StartLevelByMode,
    ::testing::Values(ModeCase{"ClassicFirst", 0, 0, 3, 0, "LEVEL: 1", "Classic_ModeLevel No0 Start", false},
                      ModeCase{"ClassicFifth", 0, 4, 0, 4, "LEVEL: 5", "Classic_ModeLevel No4 Start", false},
                      ModeCase{"ClassicSixth", 0, 5, 0, 5, "LEVEL: 6", "Classic_ModeLevel No5 Start", true},
                      ModeCase{"OpenWorldFirst", 1, 4, 0, 0, "Task: 1", "Open WorldLevel No0 Start", false},
                      ModeCase{"OpenWorldSecond", 1, 0, 1, 1, "Task: 2", "Open WorldLevel No1 Start", false},
                      ModeCase{"FreeModeIgnoresLevel", 3, 2, 1, 0, "FREE MODE ", "Free_Mode", false}),
    [](const auto& info) { return std::string(info.param.label); });

// The first step and 1.9 s make 1.91 s, just short of the wave; 0.2 s more make 2.11 s, just past
// it. One spawn point is enough for all three enemies.
TEST_F(GameplayRig, SixthLevelSpawnsAWaveTwoSecondsAfterStart) {
    AddSpawnPoint({100, 0, 0});
    Enter(0, 5);
    engine.Step(kFrame);
    Run(1.9f);
    EXPECT_TRUE(Spawned().empty());
    Run(0.2f);
    EXPECT_EQ(Spawned().size(), 3u);
}

TEST_F(GameplayRig, CreationTakesTheSavedChoicesAndTheRobotForm) {
    // Set before entering, since creation is what reads it.
    Prefs::SetInt("VehicleIndex", 2);
    gm->Heliplayer->SetActive(true);
    AudioListener::SetVolume(0);
    Enter(1, 0, 1);  // Awake only: no frame yet

    EXPECT_EQ(gm->mode, 1);
    // In open-world mode the number comes from the saved task, 1, and not from the saved level, 0.
    EXPECT_EQ(gm->levelNo, 1);
    EXPECT_EQ(gm->robotselection, 2);
    EXPECT_EQ(gm->activePlayer.get(), gm->robotPlayer.get());
    EXPECT_TRUE(Active(gm->robotPlayer));
    for (const auto* other : {&gm->Heliplayer, &gm->carPlayer, &gm->dinoPlayer}) EXPECT_FALSE(Active(*other));
    EXPECT_TRUE(Active(gm->mainCamera));
    EXPECT_TRUE(Active(gm->canvas[2]));
    // Canvas 0 is shown by the level start, one frame later, so it must still be hidden here.
    EXPECT_FALSE(Active(gm->canvas[0]));
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_FLOAT_EQ(gm->temphealth, 100.0f);
    EXPECT_EQ(GameManager::instance.get(), gm);
}

// The outcome depends on the order of the two starts, and on the car canvas and camera having been
// left on by the rig.
TEST_F(GameplayRig, FirstFrameShowsTheHudAndHidesTheCarControls) {
    Play();
    // GameManager's start shows the bars, then the HUD manager's start hides them.
    EXPECT_FALSE(Active(gm->bars));
    for (const auto* shown : {&gm->canvas[0], &gm->canvas[1], &ui->playerControls})
        EXPECT_TRUE(Active(*shown));
    EXPECT_TRUE(gm->generalUI->gameObject()->activeSelf());
    EXPECT_FALSE(Active(gm->car_Canvas));
    EXPECT_FALSE(Active(gm->car_Camera));
    EXPECT_FLOAT_EQ(gm->healthbar->fillAmount(), 1.0f);
}

TEST_F(GameplayRig, FirstCreatedGameManagerWinsUntilItIsRemoved) {
    Play();
    // A bare second manager logs its missing references on creation; it must
    // not take over while the first lives.
    engine.CreateGameObject("Second")->AddComponent<GameManager>();
    EXPECT_EQ(GameManager::instance.get(), gm);
    engine.Destroy(gm->gameObject());
    // The removal is checked after a step, which gives the engine a frame to finish it.
    engine.Step(kFrame);
    // The shared reference empties by itself when its object is gone; that is what lets the third
    // manager take the place.
    EXPECT_FALSE(GameManager::instance);
    auto* third = engine.CreateGameObject("Third")->AddComponent<GameManager>();
    EXPECT_EQ(GameManager::instance.get(), third);
}

// Out-of-range indices are pulled to the nearest end: 40 becomes 6, -3 becomes 0, and task 9
// becomes 1.
TEST_F(GameplayRig, SavedIndexWithoutALevelPlaysTheNearestOne) {
    struct Case {
        int mode, level, task, child;
    };
    for (const Case c : {Case{0, 40, 0, kLevels - 1}, Case{0, -3, 0, 0}, Case{1, 0, 9, kTasks - 1}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " level " << c.level << " task " << c.task);
        // The fixture has already built a scene, so each case clears it and builds afresh. The log
        // is emptied too, or a message from the previous case could satisfy the check.
        engine.ClearScene();
        engine.log().Clear();
        Build();
        Enter(c.mode, c.level, c.task);
        engine.Step(kFrame);
        GameObject* container = At(c.mode == 1 ? "OpenWorldLevels" : "Levels");
        EXPECT_EQ(gm->activeLevel.get(), container->transform().GetChild(c.child)->gameObject());
        // The manager keeps the corrected index, not the saved one.
        EXPECT_EQ(gm->levelNo, c.child);
        EXPECT_TRUE(engine.log().Contains("playing level index " + std::to_string(c.child) + " instead"));
    }
}

// Classic level 0 brings no wave of its own at the start, so the three enemies can only come from
// closing the box. The 2 s count from that call.
TEST_F(GameplayRig, ClosingTheObjectiveStartsTheFightByMode) {
    AddSpawnPoint({100, 0, 0});
    Play();
    gm->Levelinfopanel->SetActive(true);
    AudioListener::SetVolume(0);
    gm->HideInfoPanel();
    EXPECT_FALSE(Active(gm->Levelinfopanel));
    EXPECT_FALSE(Active(gm->openworldinfopanel));
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    Run(1.9f);
    EXPECT_TRUE(Spawned().empty());
    Run(0.2f);
    EXPECT_EQ(Spawned().size(), 3u);
}

// The task appears in stages: ShowLevel() ends the call and reveals the task, and HideInfoPanel()
// then shows the checkpoints and fills the counters. Unlike in the classic mode, closing the box
// schedules no wave.
TEST_F(GameplayRig, OpenWorldTaskIsRevealedByTheCallAndCountsKills) {
    Enter(1, 0, 1);
    engine.Step(kFrame);
    auto* stats = gm->LevelMg.get();
    ASSERT_NE(stats, nullptr);
    EXPECT_FALSE(Active(stats->Checkpoints[0]));
    EXPECT_EQ(gm->enemydestroyer->text, "");

    gm->Calling->SetActive(true);
    gm->ShowLevel();
    EXPECT_FALSE(Active(gm->QuestTime));
    EXPECT_FALSE(Active(gm->Calling));
    EXPECT_TRUE(Active(gm->activeLevel));

    gm->HideInfoPanel();
    EXPECT_TRUE(Active(stats->Checkpoints[0]));
    EXPECT_EQ(gm->enemydestroyer->text, "0");
    // Task 1 of the rig has 7 + 1 enemies.
    EXPECT_EQ(gm->totalenemy->text, "8");
    EXPECT_FALSE(gm->IsInvoking("SpawnEnemy"));

    gm->EnemyIterator();
    gm->EnemyIterator();
    EXPECT_EQ(gm->robotdestroycounter, 2);
    EXPECT_EQ(gm->enemydestroyer->text, "2");
}

TEST_F(GameplayRig, ChangeLevelSwitchesToTheSavedTask) {
    Enter(1, 0, 0);
    engine.Step(kFrame);
    // ChangeLevel() reads the saved task again, so the new value has to be stored before the call.
    Prefs::SetInt("CurrentLevel_OpenWorld", 1);
    gm->ChangeLevel();
    GameObject* task = At("OpenWorldLevels/Task1");
    EXPECT_EQ(gm->levelNo, 1);
    // The title has the classic wording here, whereas an open-world start writes "Task: 2".
    EXPECT_EQ(gm->levelnotext->text, "LEVEL: 2");
    EXPECT_EQ(gm->activeLevel.get(), task);
    // Shown at once, without the start clock that hides a task when the scene starts.
    EXPECT_TRUE(task->activeSelf());
    EXPECT_EQ(gm->LevelMg.get(), task->GetComponent<game::LevelStatistics>());
    EXPECT_TRUE(Active(gm->LevelMg->Checkpoints[1]));
    EXPECT_EQ(gm->totalenemy->text, "8");
}

TEST_F(GameplayRig, TyperTypesOneCharacterPerStepAndFreezesWhilePaused) {
    Play();
    Text& text = *gm->Levelinfopaneltext;
    // Leftover text, to prove that opening the box clears it before the first character.
    text.text = "old";
    gm->ActivateObjectiveBox("Go!");
    EXPECT_TRUE(Active(gm->Levelinfopanel));
    EXPECT_EQ(text.text, "");
    auto& sound = *text.gameObject()->GetComponent<AudioSource>();
    EXPECT_FALSE(sound.isPlaying());

    // Frames of 0.01 s: characters land 0.04 s apart, the first 0.04 s in.
    engine.RunFrames(3, kFrame);
    EXPECT_EQ(text.text, "");
    engine.RunFrames(3, kFrame);  // 0.06 s
    EXPECT_EQ(text.text, "G");
    EXPECT_TRUE(sound.isPlaying());
    // Moves playback well ahead, so a time below 0.1 s afterwards can only mean that the sound was
    // started again.
    sound.SetTime(0.5f);
    engine.RunFrames(4, kFrame);  // 0.10 s: the sound restarted for the second character
    EXPECT_EQ(text.text, "Go");
    EXPECT_LT(sound.time(), 0.1f);

    Time::SetTimeScale(0);
    Run(2.0f);
    EXPECT_EQ(text.text, "Go");
    Time::SetTimeScale(1);
    // The count goes on from 0.10 s, where the pause stopped it, so the third character, due at
    // 0.12 s, lands within these four frames.
    engine.RunFrames(4, kFrame);
    EXPECT_EQ(text.text, "Go!");
    Run(1.0f);
    EXPECT_EQ(text.text, "Go!");
    // The typing routine must end after its last character and not linger in the scheduler.
    EXPECT_EQ(engine.scheduler().routineCount(), 0u);
}

TEST_F(GameplayRig, TyperTypesWholeCharactersOfAccentedText) {
    Play();
    Text& text = *gm->Levelinfopaneltext;
    const std::string message = "D\u00e9truis \u2014 vite";  // 14 characters, 17 bytes
    gm->ActivateObjectiveBox(message);
    std::vector<std::string> shown;
    // Fourteen characters need about 56 frames; the limit of 200 only stops the loop if the text
    // never completes.
    for (int frame = 0; frame < 200 && text.text != message; ++frame) {
        engine.Step(kFrame);
        if (shown.empty() || shown.back() != text.text) shown.push_back(text.text);
    }
    ASSERT_EQ(text.text, message);
    // The empty start, then one step per character; none ends inside a character.
    EXPECT_EQ(shown.size(), 15u);
    // A text cut inside a character would still be a prefix, so this check alone is not enough.
    // The count above settles it: typing byte by byte would give 18 steps instead of 15.
    for (const std::string& s : shown) EXPECT_EQ(message.compare(0, s.size(), s), 0) << s;
    EXPECT_EQ(shown[2], "D\u00e9");
}

// The typer waits before it looks for a character, so even an empty message keeps its routine
// alive at 0.03 s; by 0.05 s it has ended.
TEST_F(GameplayRig, TyperWithAnEmptyMessageEndsAfterItsFirstWait) {
    Play();
    gm->ActivateObjectiveBox("");
    engine.RunFrames(3, kFrame);
    EXPECT_EQ(engine.scheduler().routineCount(), 1u);
    engine.RunFrames(2, kFrame);
    EXPECT_EQ(engine.scheduler().routineCount(), 0u);
    EXPECT_EQ(gm->Levelinfopaneltext->text, "");
}

TEST_F(GameplayRig, MessageBoxesShowTheirTextAtOnce) {
    Play();
    gm->ActivateOpenWorld("Reach the bridge");
    EXPECT_TRUE(Active(gm->openworldinfopanel));
    EXPECT_EQ(gm->openworldpaneltext->text, "Reach the bridge");

    gm->Cutscenemessage("They are here");
    EXPECT_TRUE(Active(gm->cutscenedialogue));
    EXPECT_EQ(gm->cutscenetext->text, "They are here");

    // Both controls start hidden, so closing the prompt has to show them.
    ui->hidecontrol = {Make("Joystick", root, false), Make("Attack", root, false)};
    gm->Promptmessage("Follow the arrow");
    EXPECT_TRUE(Active(gm->messageprompt));
    EXPECT_EQ(gm->messagetext->text, "Follow the arrow");
    // Stopped by hand to check that closing the prompt also sets time running again.
    Time::SetTimeScale(0);
    gm->Hidepromptmessage();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(Active(gm->messageprompt));
    for (const auto& control : ui->hidecontrol) EXPECT_TRUE(Active(control));
}

}  // namespace
}  // namespace gmtest
