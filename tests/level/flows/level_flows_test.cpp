// Whole levels played headless through the game's own scene files: the
// gameplay scene is loaded by the scene manager with the saved choices the
// menus leave, the engine is stepped frame by frame, and the player's part
// (closing dialogs, answering the call, kills, walking into a target volume)
// is played through the same buttons and calls the game uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "level/GameManager.h"
#include "level/LevelStatistics.h"
#include "level/LevelStats.h"
#include "level/QuestTimer.h"
#include "common/SavedKeys.h"
#include "level/TimerUI.h"
#include "level/UIManager.h"
#include "menus/playerPreferenceManagerScript.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/kits/Settings.h"
#include "platform/kits/ads/AdsSdk.h"
#include "platform/kits/analytics/Analytics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/DataCheck.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/MemoryPrefsStore.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

using namespace platform;
namespace keys = game::keys;
namespace modes = game::modes;
using game::GameManager;
using game::TimerUI;
using game::UIManager;

const std::filesystem::path kData = std::filesystem::path(MECHA_SOURCE_DIR) / "tests/level/flows/data";
constexpr float kFrame = 1.0f / 50.0f;

class LevelFlow : public ::testing::Test {
protected:
    LevelFlow() : engine(EngineConfig{.echoLog = false}) {
        Prefs::Use(std::make_shared<MemoryPrefsStore>());
        Settings::ResetOverrides();
        // Offline: every interstitial request falls back to a house ad and is logged.
        Settings::Override("device.internetReachability", "NotReachable");
        engine.System<Assets>().SetDataDir(kData);
        engine.System<SceneManager>();
        engine.System<AdsSdk>();
        engine.System<Analytics>().Initialize(std::filesystem::path{});
        engine.System<AudioMixer>();
        engine.System<PhysicsWorld>();
    }
    ~LevelFlow() override {
        engine.ClearScene();
        Settings::ResetOverrides();
    }

    // The saved choices of the menus, then the gameplay scene and its first frame.
    void Play(int mode, int level, int task = 0) {
        Prefs::SetInt(keys::mode, mode);
        Prefs::SetInt(keys::CurrentLevel, level);
        Prefs::SetInt(keys::CurrentLevel_OpenWorld, task);
        const std::vector<std::string> faults = engine.System<SceneManager>().LoadSceneNow("GamePlay");
        ASSERT_TRUE(faults.empty()) << faults.front();
        engine.Step(kFrame);
    }

    void Seconds(float s) { engine.RunSeconds(s, kFrame); }
    // Steps frames until `done` holds; the game time that took (limit if never).
    template <class F>
    float SecondsUntil(F done, float limit) {
        float elapsed = 0;
        while (!done() && elapsed < limit) {
            engine.Step(kFrame);
            elapsed += kFrame;
        }
        return elapsed;
    }
    void Frames(int n) { engine.RunFrames(n, kFrame); }

    GameObject* At(const std::string& path) {
        GameObject* go = engine.FindByPath(path);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    bool Shown(const std::string& path) {
        GameObject* go = At(path);
        return go && go->activeInHierarchy();
    }
    std::string TextOf(const std::string& path) { return At(path)->GetComponent<Text>()->text; }
    void Press(const std::string& path) { At(path)->GetComponent<Button>()->Press(); }

    // Runs frames until the scene manager switched scenes (or gives up).
    bool AwaitSceneLoad(const std::string& name) { return AwaitSceneLoad(name, loads); }
    // The same, counting a switch that already happened after `before` loads.
    bool AwaitSceneLoad(const std::string& name, int before) {
        for (int i = 0; i < 500 && loads == before; ++i) engine.Step(kFrame);
        return loads > before && engine.System<SceneManager>().GetActiveScene().name == name;
    }
    void CountLoads() {
        engine.System<SceneManager>().AddSceneLoaded([this](const Scene&) { ++loads; });
    }

    std::vector<std::string> Events() {
        std::vector<std::string> names;
        for (const AnalyticsEvent& e : engine.System<Analytics>().events()) names.push_back(e.name);
        return names;
    }
    bool Sent(const std::string& name) {
        const std::vector<std::string> names = Events();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    int Interstitials(const std::string& placement) {
        return static_cast<int>(engine.log().Count("Not initialize  :" + placement + " "));
    }
    std::vector<GameObject*> Spawned(const std::string& name) {
        std::vector<GameObject*> out;
        for (Transform* root : engine.SceneRoots())
            if (root->gameObject()->name.rfind(name, 0) == 0 && root->gameObject()->name != name)
                out.push_back(root->gameObject());
        return out;
    }
    std::string HookFailures() {
        std::string out;
        for (const LogLine& line : engine.log().Lines())
            if (line.text.find("exception in") != std::string::npos) out += line.text + "\n";
        return out;
    }

    Engine engine;
    int loads = 0;
};

TEST(LevelFlowData, EveryFixtureFilePassesTheDataCheck) {
    const std::vector<std::string> faults = ValidateDataFolder(kData);
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << all;
}

TEST_F(LevelFlow, ClassicLevelWonByPointsUnlocksAndLoadsTheNext) {
    Prefs::SetInt(keys::UnlockedLevels, 0);
    Play(modes::classic, 0);
    CountLoads();
    GameManager* gm = GameManager::instance.get();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->activeLevel.get(), At("/World/Levels/Level1"));
    EXPECT_TRUE(Shown("/World/Levels/Level1"));
    EXPECT_FALSE(Shown("/World/Levels/Level2"));
    EXPECT_EQ(TextOf("/HUD/LevelNo"), "LEVEL: 1");
    EXPECT_TRUE(Shown("/HUD/LevelBar"));
    EXPECT_EQ(TextOf("/HUD/TotalPTS"), "300");
    EXPECT_TRUE(Sent("Classic_ModeLevel No0 Start"));
    EXPECT_FALSE(Shown("/HUD/Bars"));  // shown by the level set-up, hidden again by the HUD

    // The objective box types its text, one character at a time.
    ASSERT_TRUE(Shown("/HUD/LevelInfoPanel"));
    Seconds(0.2f);
    const std::string partial = TextOf("/HUD/LevelInfoPanel/Text");
    EXPECT_FALSE(partial.empty());
    EXPECT_LT(partial.size(), std::string("Destroy 3 robots").size());
    Seconds(1.0f);
    EXPECT_EQ(TextOf("/HUD/LevelInfoPanel/Text"), "Destroy 3 robots");

    // Closing it brings the first wave 2 s later, far from the player.
    Press("/HUD/LevelInfoPanel/Close");
    EXPECT_FALSE(Shown("/HUD/LevelInfoPanel"));
    Seconds(1.9f);
    EXPECT_TRUE(Spawned("EnemyRobot").empty());
    Seconds(0.2f);
    const std::vector<GameObject*> wave = Spawned("EnemyRobot");
    ASSERT_EQ(wave.size(), 3u);
    const Vector3 player = gm->activePlayer->transform().position();
    for (GameObject* enemy : wave) {
        EXPECT_EQ(enemy->tag, "Enemy");
        EXPECT_GT(glm::distance(enemy->transform().position(), player), GameManager::kMinSpawnDistance);
    }

    // Kills pay points and coins until the target is reached.
    UIManager& ui = *UIManager::instance;
    ui.AddToReward(100);
    ui.AddToReward(100);
    EXPECT_EQ(TextOf("/HUD/GainedPTS"), "200");
    EXPECT_FALSE(Shown("/HUD/LevelCompleteHurdle"));
    ui.AddToReward(100);
    EXPECT_EQ(Prefs::GetInt(keys::totalGolds), 300);
    EXPECT_TRUE(Shown("/HUD/LevelCompleteHurdle"));
    EXPECT_FALSE(Shown("/HUD/EnemyArrows"));

    // The banner a second later, the dialog five seconds after that.
    Seconds(0.9f);
    EXPECT_FALSE(Shown("/HUD/VictoryBanner"));
    Seconds(0.2f);
    EXPECT_TRUE(Shown("/HUD/VictoryBanner"));
    EXPECT_FALSE(Shown("/HUD/FireButton"));
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_FALSE(Shown("/HUD/WinDialog"));
    Seconds(5.1f);
    ASSERT_TRUE(Shown("/HUD/WinDialog"));
    EXPECT_TRUE(Shown("/Systems/LevelCompleteSound"));
    EXPECT_EQ(TextOf("/HUD/WinDialog/TotalCoins"), "300");
    EXPECT_EQ(Prefs::GetInt(keys::LevelPoints), 300);
    EXPECT_EQ(Prefs::GetInt(keys::UnlockedLevels), 1);
    EXPECT_TRUE(Sent("Level 0 Won"));
    EXPECT_EQ(Interstitials("OnSuccess"), 1);
    EXPECT_EQ(Time::timeScale(), 1.0f);  // the victory dialog does not pause

    // A shot still in flight pays, but wins nothing twice.
    ui.AddToReward(100);
    Seconds(7.0f);
    EXPECT_EQ(Prefs::GetInt(keys::LevelPoints), 300);
    const std::vector<std::string> events = Events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "Level 0 Won"), 1);

    Press("/HUD/WinDialog/Next");
    EXPECT_TRUE(Shown("/HUD/LoadingDialog"));
    EXPECT_EQ(Prefs::GetInt(keys::CurrentLevel), 1);
    ASSERT_TRUE(AwaitSceneLoad("GamePlay"));
    engine.Step(kFrame);
    ASSERT_NE(GameManager::instance.get(), nullptr);
    EXPECT_NE(GameManager::instance.get(), gm);
    EXPECT_EQ(GameManager::instance->levelNo, 1);
    EXPECT_TRUE(Shown("/World/Levels/Level2"));
    EXPECT_EQ(TextOf("/HUD/LevelNo"), "LEVEL: 2");
    // Before the first reward the points display shows the coin balance: the
    // HUD's start runs after the level set-up and writes it over the 0.
    EXPECT_EQ(TextOf("/HUD/GainedPTS"), "400");
    EXPECT_EQ(TextOf("/HUD/TotalPTS"), "500");
    EXPECT_EQ(UIManager::instance->currentPoints, 0);
    EXPECT_TRUE(Sent("Classic_ModeLevel No1 Start"));
    // The coin balance is saved progress and survives the load.
    EXPECT_EQ(Prefs::GetInt(keys::totalGolds), 400);
    EXPECT_EQ(HookFailures(), "");
}

// ---- Losing -------------------------------------------------------------------

enum class Loss { Death, TimeOut };

struct LossCase {
    const char* name;
    int mode;
    Loss loss;
};

class LevelLost : public LevelFlow, public ::testing::WithParamInterface<LossCase> {};

TEST_P(LevelLost, ShowsTheDefeatDialogFrozenAndMutedAndRestarts) {
    const LossCase& c = GetParam();
    Play(c.mode, 0);
    CountLoads();
    Press("/HUD/LevelInfoPanel/Close");
    Seconds(3.0f);
    ASSERT_EQ(Spawned("EnemyRobot").size(), 3u);
    GameManager& gm = *GameManager::instance;

    if (c.loss == Loss::Death) {
        gm.ReducePlayerHealth(60);
        EXPECT_FLOAT_EQ(At("/HUD/HealthBar")->GetComponent<Image>()->fillAmount(), 0.4f);
        gm.ReducePlayerHealth(60);
        EXPECT_TRUE(gm.gameOver);
        EXPECT_FALSE(Shown("/HUD/Controls/Joystick"));
        EXPECT_FALSE(Shown("/HUD/Controls/AttackButtons"));
        Seconds(2.4f);
        EXPECT_FALSE(Shown("/HUD/LoseDialog"));
        Seconds(0.2f);
    } else {
        // The clock runs from the level's time limit; the warning panel in its last 30 s.
        EXPECT_FALSE(Shown("/HUD/Timer/TimeLeftPanel"));
        Seconds(gm.targetTime - 3.0f - 31.0f);
        EXPECT_FALSE(Shown("/HUD/Timer/TimeLeftPanel"));
        Seconds(2.0f);
        EXPECT_TRUE(Shown("/HUD/Timer/TimeLeftPanel"));
        Seconds(28.5f);
        EXPECT_FALSE(Shown("/HUD/LoseDialog"));
        Seconds(1.0f);
        EXPECT_EQ(TextOf("/HUD/Timer/Clock"), "00 : 00");
    }

    ASSERT_TRUE(Shown("/HUD/LoseDialog"));
    EXPECT_TRUE(Shown("/Systems/LevelFailedSound"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    const bool death = c.loss == Loss::Death;
    EXPECT_EQ(Sent("Level 0 Lost"), death);
    EXPECT_EQ(Interstitials("OnFailure"), death ? 1 : 0);
    EXPECT_FALSE(Shown("/HUD/WinDialog"));
    // Frozen: the clock and delayed calls stand still.
    const float clock = TimerUI::instance->myTime;
    Seconds(3.0f);
    EXPECT_EQ(TimerUI::instance->myTime, clock);
    EXPECT_FALSE(Sent("Level 0 Won"));

    // Restart loads the same level anew, running and audible again.
    const int savedLevel = Prefs::GetInt(keys::CurrentLevel);
    const int savedTask = Prefs::GetInt(keys::CurrentLevel_OpenWorld);
    Press("/HUD/LoseDialog/Restart");
    ASSERT_TRUE(AwaitSceneLoad("GamePlay"));
    engine.Step(kFrame);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_EQ(Prefs::GetInt(keys::CurrentLevel), savedLevel);
    EXPECT_EQ(Prefs::GetInt(keys::CurrentLevel_OpenWorld), savedTask);
    EXPECT_TRUE(Shown("/World/Levels/Level1"));
    EXPECT_FALSE(Shown("/HUD/LoseDialog"));
    EXPECT_FALSE(GameManager::instance->gameOver);
    // The new scene's clock is the one running, from the full time limit.
    EXPECT_NEAR(TimerUI::instance->myTime, GameManager::instance->targetTime, 2 * kFrame);
    Seconds(1.0f);
    EXPECT_NEAR(TimerUI::instance->myTime, GameManager::instance->targetTime - 1.0f, 2 * kFrame);
    EXPECT_EQ(HookFailures(), "");
}

INSTANTIATE_TEST_SUITE_P(Flows, LevelLost,
                         ::testing::Values(LossCase{"ClassicByDeath", modes::classic, Loss::Death},
                                           LossCase{"ClassicByTimeOut", modes::classic, Loss::TimeOut},
                                           LossCase{"FreeModeByDeath", modes::freeMode, Loss::Death},
                                           LossCase{"FreeModeByTimeOut", modes::freeMode, Loss::TimeOut}),
                         [](const ::testing::TestParamInfo<LossCase>& info) { return info.param.name; });

// ---- One outcome per level --------------------------------------------------------

// What happens after the outcome was decided, when the other outcome arrives
// too: the clock running out behind the victory dialog (the game keeps
// running there), a shot killing the player during the victory banner, or
// the player's last shot reaching the points target while the player dies.
enum class Late { TimeOutAfterVictory, DeathAfterVictory, VictoryWhileDying };

struct LateCase {
    const char* name;
    Late late;
};

class LevelDecided : public LevelFlow, public ::testing::WithParamInterface<LateCase> {};

TEST_P(LevelDecided, TheFirstOutcomeStands) {
    const Late late = GetParam().late;
    Prefs::SetInt(keys::UnlockedLevels, 0);
    Play(modes::classic, 0);
    Press("/HUD/LevelInfoPanel/Close");
    Seconds(2.5f);
    GameManager& gm = *GameManager::instance;
    UIManager& ui = *UIManager::instance;

    if (late == Late::VictoryWhileDying) {
        ui.AddToReward(200);
        gm.ReducePlayerHealth(100);
        ui.AddToReward(100);  // reaches the target after the player's death
        Seconds(10.0f);
        EXPECT_TRUE(Shown("/HUD/LoseDialog"));
        EXPECT_FALSE(Shown("/HUD/VictoryBanner"));
        EXPECT_FALSE(Shown("/HUD/WinDialog"));
        EXPECT_FALSE(Sent("Level 0 Won"));
        EXPECT_TRUE(Sent("Level 0 Lost"));
        EXPECT_EQ(Prefs::GetInt(keys::UnlockedLevels), 0);
        EXPECT_EQ(Prefs::GetInt(keys::LevelPoints), 0);
        EXPECT_EQ(Time::timeScale(), 0.0f);
        return;
    }

    ui.AddToReward(300);
    Seconds(2.0f);
    ASSERT_TRUE(Shown("/HUD/VictoryBanner"));
    if (late == Late::DeathAfterVictory) gm.ReducePlayerHealth(100);
    Seconds(5.0f);
    ASSERT_TRUE(Shown("/HUD/WinDialog"));
    const float clock = TimerUI::instance->myTime;
    EXPECT_GT(clock, 0.0f);
    if (late == Late::TimeOutAfterVictory) Seconds(gm.targetTime);
    else Seconds(5.0f);
    EXPECT_EQ(TimerUI::instance->myTime, clock);  // the won level's clock stopped
    EXPECT_TRUE(Shown("/HUD/WinDialog"));
    EXPECT_FALSE(Shown("/HUD/LoseDialog"));
    EXPECT_FALSE(Shown("/Systems/LevelFailedSound"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(Sent("Level 0 Lost"));
    EXPECT_EQ(Interstitials("OnFailure"), 0);
    EXPECT_EQ(Prefs::GetInt(keys::UnlockedLevels), 1);
    // The next button still leads on.
    Press("/HUD/WinDialog/Next");
    EXPECT_EQ(Prefs::GetInt(keys::CurrentLevel), 1);
}

INSTANTIATE_TEST_SUITE_P(Flows, LevelDecided,
                         ::testing::Values(LateCase{"TimeOutAfterVictory", Late::TimeOutAfterVictory},
                                           LateCase{"DeathAfterVictory", Late::DeathAfterVictory},
                                           LateCase{"VictoryWhileDying", Late::VictoryWhileDying}),
                         [](const ::testing::TestParamInfo<LateCase>& info) { return info.param.name; });

// ---- Open world -----------------------------------------------------------------

TEST_F(LevelFlow, OpenWorldTaskFromTheCallToTheNextTask) {
    Prefs::SetInt(keys::UnlockedLevels_OpenWorld, 0);
    Prefs::SetInt(keys::totalGolds, 40);
    Play(modes::openWorld, 0, 0);
    CountLoads();
    GameManager& gm = *GameManager::instance;

    // Hidden behind the start clock; the level clock is out of play.
    EXPECT_EQ(gm.activeLevel.get(), At("/World/OpenWorldLevels/Task1"));
    EXPECT_FALSE(Shown("/World/OpenWorldLevels/Task1"));
    EXPECT_TRUE(Shown("/HUD/QuestTime"));
    EXPECT_FALSE(Shown("/HUD/Timer"));
    EXPECT_FALSE(Shown("/HUD/LevelBar"));
    EXPECT_EQ(TextOf("/HUD/LevelNo"), "Task: 1");
    EXPECT_TRUE(Sent("Open WorldLevel No0 Start"));
    EXPECT_EQ(TextOf("/HUD/QuestTime/Clock"), "00 : 15");
    Seconds(14.8f);
    EXPECT_FALSE(Shown("/HUD/Calling"));
    EXPECT_TRUE(Shown("/HUD/FireButton"));

    // The call rings: muted, controls hidden, the game not frozen.
    Seconds(0.3f);
    ASSERT_TRUE(Shown("/HUD/Calling"));
    EXPECT_EQ(TextOf("/HUD/QuestTime/Clock"), "00 : 00");
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(Shown("/HUD/FireButton"));

    // Answering reveals the task and its objective.
    Press("/HUD/Calling/Answer");
    EXPECT_FALSE(Shown("/HUD/QuestTime"));
    EXPECT_FALSE(Shown("/HUD/Calling"));
    EXPECT_TRUE(Shown("/World/OpenWorldLevels/Task1"));
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    ASSERT_TRUE(Shown("/HUD/OpenWorldInfoPanel"));
    EXPECT_EQ(TextOf("/HUD/OpenWorldInfoPanel/Text"), "Clear the square, then reach the tower");
    EXPECT_FALSE(Shown("/HUD/LevelInfoPanel"));
    Frames(5);

    // Closing it shows the first checkpoint, the kill counter and the play
    // controls again; no classic wave comes.
    EXPECT_FALSE(Shown("/HUD/FireButton"));
    Press("/HUD/OpenWorldInfoPanel/Close");
    EXPECT_TRUE(Shown("/HUD/FireButton"));
    EXPECT_TRUE(Shown("/HUD/MiniMap"));
    EXPECT_FALSE(Shown("/HUD/MessagePrompt"));
    EXPECT_TRUE(Shown("/World/OpenWorldLevels/Task1/Square"));
    EXPECT_FALSE(Shown("/World/OpenWorldLevels/Task1/Tower"));
    EXPECT_EQ(TextOf("/HUD/EnemyDestroyer"), "0");
    EXPECT_EQ(TextOf("/HUD/TotalEnemy"), "2");
    Seconds(3.0f);
    EXPECT_TRUE(Spawned("EnemyRobot").empty());

    // Kills as an enemy robot reports them in open-world mode.
    auto kill = [&] {
        GameManager::instance->LevelMg->UpdateKillCount();
        GameManager::instance->EnemyIterator();
    };
    kill();
    EXPECT_TRUE(Shown("/World/OpenWorldLevels/Task1/Square"));
    kill();
    EXPECT_EQ(TextOf("/HUD/EnemyDestroyer"), "2");
    EXPECT_FALSE(Shown("/World/OpenWorldLevels/Task1/Square"));
    ASSERT_TRUE(Shown("/World/OpenWorldLevels/Task1/Tower"));

    // Reaching the target volume: a real trigger contact of the player's body.
    Seconds(0.5f);
    EXPECT_EQ(engine.log().Count("Activate"), 0u);
    gm.activePlayer->transform().SetPosition({30, 0, 0});
    const float contact = SecondsUntil([&] { return engine.log().Count("Activate") > 0; }, 0.2f);
    ASSERT_LT(contact, 0.2f) << "no trigger contact with the target volume";
    EXPECT_TRUE(gm.LevelMg->completed());
    EXPECT_TRUE(Shown("/World/OpenWorldLevels/Task1/Tower"));  // the last checkpoint stays shown

    // The win signal 2.5 s later.
    const float signal = SecondsUntil([&] { return Prefs::GetInt(keys::totalGolds) != 40; }, 3.0f);
    EXPECT_NEAR(signal, game::LevelStatistics::winSignalDelay, 2 * kFrame);
    EXPECT_EQ(Prefs::GetInt(keys::totalGolds), 540);
    EXPECT_EQ(engine.log().Count("Activate"), 1u);
    EXPECT_EQ(Prefs::GetInt(keys::totalLevel), 1);
    EXPECT_EQ(Prefs::GetInt(keys::UnlockedLevels_OpenWorld), 1);
    EXPECT_TRUE(Shown("/HUD/TaskCompleted"));
    EXPECT_EQ(Prefs::GetInt(keys::UnlockedLevels), 0);

    // The next task loads after 5 s, even if a late shot kills the player meanwhile.
    const int loadsBefore = loads;
    Seconds(1.0f);
    gm.ReducePlayerHealth(1000);
    const float next = SecondsUntil([&] { return Prefs::GetInt(keys::CurrentLevel_OpenWorld) != 0; }, 6.0f);
    EXPECT_NEAR(next + 1.0f, UIManager::kBannerSeconds, 2 * kFrame);
    EXPECT_FALSE(Shown("/HUD/LoseDialog"));
    EXPECT_FALSE(Sent("Level 0 Lost"));
    EXPECT_EQ(Prefs::GetInt(keys::CurrentLevel_OpenWorld), 1);
    EXPECT_EQ(Prefs::GetInt(keys::CurrentLevel), 0);
    ASSERT_TRUE(AwaitSceneLoad("GamePlay", loadsBefore));
    engine.Step(kFrame);
    EXPECT_EQ(GameManager::instance->levelNo, 1);
    EXPECT_EQ(GameManager::instance->activeLevel.get(), At("/World/OpenWorldLevels/Task2"));
    EXPECT_TRUE(Shown("/HUD/QuestTime"));
    EXPECT_EQ(TextOf("/HUD/LevelNo"), "Task: 2");
    EXPECT_TRUE(Sent("Open WorldLevel No1 Start"));
    EXPECT_EQ(Prefs::GetInt(keys::totalGolds), 540);
    EXPECT_EQ(HookFailures(), "");
}

// ---- Free mode -----------------------------------------------------------------

TEST_F(LevelFlow, FreeModePlaysTheFirstLevelAndAdvancesTheTaskIndex) {
    Prefs::SetInt(keys::UnlockedLevels, 0);
    Play(modes::freeMode, 2, 4);
    CountLoads();
    GameManager& gm = *GameManager::instance;
    EXPECT_EQ(gm.activeLevel.get(), At("/World/Levels/Level1"));
    EXPECT_FALSE(Shown("/World/Levels/Level3"));
    EXPECT_EQ(TextOf("/HUD/LevelNo"), "FREE MODE ");
    EXPECT_TRUE(Shown("/HUD/FreeModeBar"));
    EXPECT_FALSE(Shown("/HUD/LevelBar"));
    EXPECT_TRUE(Sent("Free_Mode"));
    // No objective: the target is out of reach and the box carries the free-mode text.
    EXPECT_EQ(gm.levelStats->pointsToWin, game::LevelStats::freeModeTarget);
    EXPECT_EQ(TextOf("/HUD/TotalPTS"), std::to_string(game::LevelStats::freeModeTarget));
    Seconds(2.0f);
    EXPECT_EQ(TextOf("/HUD/LevelInfoPanel/Text"), "Destroy as many as you can");
    Press("/HUD/LevelInfoPanel/Close");
    Seconds(2.1f);
    EXPECT_EQ(Spawned("EnemyRobot").size(), 3u);

    UIManager& ui = *UIManager::instance;
    ui.AddToReward(250);
    EXPECT_EQ(TextOf("/HUD/FreeModePTS"), "250");
    Seconds(10.0f);
    EXPECT_FALSE(Shown("/HUD/WinDialog"));

    // Only the unreachable target wins; the next level advances the task index.
    ui.AddToReward(game::LevelStats::freeModeTarget);
    Seconds(6.5f);
    ASSERT_TRUE(Shown("/HUD/WinDialog"));
    EXPECT_EQ(Prefs::GetInt(keys::UnlockedLevels), 0);
    Press("/HUD/WinDialog/Next");
    EXPECT_EQ(Prefs::GetInt(keys::CurrentLevel_OpenWorld), 5);
    EXPECT_EQ(Prefs::GetInt(keys::CurrentLevel), 2);
    ASSERT_TRUE(AwaitSceneLoad("GamePlay"));
    engine.Step(kFrame);
    EXPECT_EQ(GameManager::instance->activeLevel.get(), At("/World/Levels/Level1"));
    EXPECT_EQ(TextOf("/HUD/LevelNo"), "FREE MODE ");
    EXPECT_EQ(HookFailures(), "");
}

// ---- Leaving -------------------------------------------------------------------

TEST_F(LevelFlow, MenuButtonLoadsTheMainMenu) {
    Play(modes::classic, 1);
    CountLoads();
    GameManager::instance->ReducePlayerHealth(1000);
    Seconds(3.0f);
    ASSERT_TRUE(Shown("/HUD/LoseDialog"));
    Press("/HUD/LoseDialog/Menu");
    ASSERT_TRUE(AwaitSceneLoad("MainMenu"));
    EXPECT_NE(engine.FindByPath("/MainMenuMarker"), nullptr);
    EXPECT_EQ(engine.FindByPath("/GameManager"), nullptr);
    EXPECT_EQ(Prefs::GetInt(keys::CurrentLevel), 1);
    EXPECT_EQ(HookFailures(), "");
}

}  // namespace
