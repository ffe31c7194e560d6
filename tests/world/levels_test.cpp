// Every shipped level can be won. Each classic level and each open-world task
// is started from the saved keys the menus leave, played through the same
// calls the game makes (kill reports, the call answered, the player walking
// into target volumes) to its win signal; free mode runs out its clock.
#include <algorithm>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "WorldFixture.h"
#include "cutscenes/CutSceneSequence.h"
#include "level/EnemyInstantiatePosition.h"
#include "level/LevelStatistics.h"
#include "level/LevelStats.h"
#include "level/particleCollider.h"
#include "platform/core/Time.h"
#include "platform/render/LineRenderer.h"

namespace worldtest {
namespace {

namespace keys = game::keys;
namespace modes = game::modes;
using game::GameManager;
using game::UIManager;

constexpr int kClassicLevels = 50;
constexpr int kRobotPoints = 500;  // an enemy robot's kill in a classic level
// A large fixed step keeps these runs short; the clocks and delays of a level
// are seconds long, so 0.1 s resolves every one of them.
constexpr float kCoarseFrame = 0.1f;

int Spawned(Engine& engine, const std::string& prefix) {
    int n = 0;
    for (Transform* root : engine.SceneRoots())
        if (root->gameObject()->name.rfind(prefix, 0) == 0) ++n;
    return n;
}

class ClassicLevel : public World, public ::testing::WithParamInterface<int> {
protected:
    ClassicLevel() : World(kCoarseFrame) {}
};

TEST_P(ClassicLevel, IsWonByItsPointsBeforeTheClockRunsOut) {
    const int index = GetParam();
    Prefs::SetInt(keys::UnlockedLevels, index);
    Play(modes::classic, index);
    GameManager& gm = *GameManager::instance;
    EXPECT_FALSE(Shown("/World/Guide")) << "the open-world guide line in a classic level";
    ASSERT_EQ(gm.activeLevel.get(), At("/World/Levels/Level" + std::to_string(index + 1)));
    const game::LevelStats& stats = *gm.levelStats;
    EXPECT_TRUE(stats.showtext);
    EXPECT_FALSE(stats.message.empty());
    EXPECT_GT(stats.time, 60.0f);
    ASSERT_GT(stats.pointsToWin, 0);
    ASSERT_EQ(stats.pointsToWin % kRobotPoints, 0) << "a target no number of robot kills reaches";

    // The objective is typed out, then closed: the first wave comes 2 s later.
    const Text& objective = *At("/HUD/LevelInfoPanel/Text")->GetComponent<Text>();
    EXPECT_TRUE(Until([&] { return objective.text == stats.message; }, 20.0f)) << objective.text;
    Press("/HUD/LevelInfoPanel/Close");
    Seconds(2.5f);
    EXPECT_GE(Spawned(engine, "Enemy"), gm.alwaysActiveEnemies);

    // Kills until the points target: the victory dialog, the next level unlocked.
    const int kills = stats.pointsToWin / kRobotPoints;
    for (int k = 0; k < kills; ++k) UIManager::instance->AddToReward(kRobotPoints);
    ASSERT_TRUE(Until([&] { return Shown("/HUD/WinDialog"); }, 7.0f));
    EXPECT_LT(Time::time(), stats.time) << "won only after the clock ran out";
    EXPECT_FALSE(Shown("/HUD/LoseDialog"));
    EXPECT_EQ(Prefs::GetInt(keys::UnlockedLevels), index + 1);
    EXPECT_EQ(Prefs::GetInt(keys::LevelPoints), stats.pointsToWin);
    EXPECT_EQ(HookFailures(), "");
}

INSTANTIATE_TEST_SUITE_P(Shipped, ClassicLevel, ::testing::Range(0, kClassicLevels),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param + 1);
                         });

TEST_F(World, ClassicLevelsGrowInDifficulty) {
    Play(modes::classic, 0);
    const std::vector<Transform*> levels = Children("/World/Levels");
    ASSERT_EQ(levels.size(), static_cast<std::size_t>(kClassicLevels));
    int lastTarget = 0;
    float lastTime = 0;
    for (Transform* level : levels) {
        const auto* stats = level->gameObject()->GetComponent<game::LevelStats>();
        ASSERT_NE(stats, nullptr) << level->Path();
        EXPECT_GE(stats->pointsToWin, lastTarget) << level->Path();
        EXPECT_GE(stats->time, lastTime) << level->Path();
        // Each kill needs a few seconds at least: the clock leaves room for them.
        EXPECT_GE(stats->time, 8.0f * static_cast<float>(stats->pointsToWin / kRobotPoints)) << level->Path();
        lastTarget = stats->pointsToWin;
        lastTime = stats->time;
    }
    EXPECT_GT(lastTarget, 5 * static_cast<int>(levels.front()->gameObject()->GetComponent<game::LevelStats>()->pointsToWin));
}

// ---- Open world ----------------------------------------------------------------

class OpenWorldTask : public World, public ::testing::WithParamInterface<int> {
protected:
    OpenWorldTask() : World(kCoarseFrame) {}
};

TEST_P(OpenWorldTask, IsWonThroughItsCheckpoints) {
    const int index = GetParam();
    const std::string path = "/World/OpenWorldLevels/Task" + std::to_string(index + 1);
    Prefs::SetInt(keys::UnlockedLevels_OpenWorld, index);
    Play(modes::openWorld, 0, index);
    GameManager& gm = *GameManager::instance;
    ASSERT_EQ(gm.activeLevel.get(), At(path));

    // The start clock rings; answering the call reveals the task.
    ASSERT_TRUE(Until([&] { return Shown("/HUD/Calling"); }, 16.0f));
    Press("/HUD/Calling/Answer");
    ASSERT_TRUE(Shown(path));
    ASSERT_TRUE(Shown("/HUD/OpenWorldInfoPanel"));
    Press("/HUD/OpenWorldInfoPanel/Close");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // The player starts at the task's own place.
    const Vector3 start = At(path + "/PlayerStart")->transform().position();
    EXPECT_LT(glm::distance(gm.activePlayer->transform().position(), start), 0.01f);

    // The guide line leads from the player over the streets to the task's target.
    ASSERT_TRUE(Shown("/World/Guide"));
    Frames(3);
    const auto& line = *At("/World/Guide")->GetComponent<LineRenderer>();
    ASSERT_GE(line.positionCount(), 2);
    const Vector3 target = At(path + "/Target")->transform().position();
    EXPECT_LT(glm::distance(line.GetPositions().back(), target), 1.5f);

    game::LevelStatistics& task = *gm.LevelMg;
    ASSERT_EQ(task.Checkpoints.size(), task.NumberOfEnemies.size());
    ASSERT_EQ(task.NumberOfCheckpoints, static_cast<int>(task.Checkpoints.size()));
    for (std::size_t c = 0; c < task.Checkpoints.size(); ++c) {
        GameObject& checkpoint = *task.Checkpoints[c];
        SCOPED_TRACE(checkpoint.transform().Path());
        Frames(1);
        // Shown only now: a checkpoint never clears itself before the player gets there.
        ASSERT_TRUE(checkpoint.activeInHierarchy());
        Transform* cutscene = checkpoint.transform().Find("Cutscene");
        if (cutscene && cutscene->gameObject()->GetComponent<game::CutSceneSequence>()) {
            // A cutscene: the player steps out, the shots and captions play, and its end clears the checkpoint.
            EXPECT_FALSE(gm.activePlayer->activeSelf());
            EXPECT_TRUE(Shown("/HUD/CutsceneDialogue"));
            EXPECT_NE(At("/HUD/CutsceneDialogue/Text")->GetComponent<Text>()->text, "");
            ASSERT_TRUE(Until([&] { return task.CurrentCheckpoint > static_cast<int>(c); }, 15.0f)) << "the cutscene never ended";
            EXPECT_TRUE(gm.activePlayer->activeSelf());
            EXPECT_FALSE(Shown("/HUD/CutsceneDialogue"));
        } else if (checkpoint.GetComponent<game::particleCollider>()) {
            // A target volume: walk the player into it (a real trigger contact).
            gm.activePlayer->transform().SetPosition(checkpoint.transform().position() + Vector3{0, 0.1f, 0});
            ASSERT_TRUE(Until([&] { return !checkpoint.activeSelf(); }, 1.0f)) << "the target volume never fired";
        } else {
            // A kill wave: its spawners bring the enemies, each kill is reported.
            int wave = 0;
            for (int k = 0; k < checkpoint.transform().childCount(); ++k)
                if (checkpoint.transform().GetChild(k)->gameObject()->GetComponent<game::EnemyInstantiatePosition>()) ++wave;
            ASSERT_EQ(wave, task.NumberOfEnemies[c]);
            const int before = Spawned(engine, "Enemy");
            Seconds(4.0f);
            EXPECT_EQ(Spawned(engine, "Enemy") - before, wave);
            for (int k = 0; k < wave; ++k) {
                task.UpdateKillCount();
                gm.EnemyIterator();
            }
        }
    }
    EXPECT_TRUE(task.completed());
    ASSERT_TRUE(Until([&] { return Shown("/HUD/TaskCompleted"); }, 4.0f));
    EXPECT_GT(Prefs::GetInt(keys::totalGolds), 0);
    EXPECT_EQ(Prefs::GetInt(keys::UnlockedLevels_OpenWorld), index + 1);
    EXPECT_EQ(At("/HUD/OpenWorldBar/EnemyDestroyer")->GetComponent<Text>()->text, std::to_string(task.NumberOfenemies));
    EXPECT_FALSE(Shown("/HUD/LoseDialog"));
    EXPECT_EQ(HookFailures(), "");
}

// The tasks the scene holds, counted from the shipped template.
int ShippedTasks() {
    std::ifstream in(kData / "prefabs/OpenWorldLevels.json");
    const nlohmann::json doc = nlohmann::json::parse(in);
    return static_cast<int>(doc.at("children").size());
}

INSTANTIATE_TEST_SUITE_P(Shipped, OpenWorldTask, ::testing::Range(0, ShippedTasks()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Task" + std::to_string(info.param + 1);
                         });

TEST_F(World, AtLeastFifteenTasksWithKillsTargetsAndACutsceneCheckpoint) {
    Play(modes::openWorld, 0, 0);
    const std::vector<Transform*> tasks = Children("/World/OpenWorldLevels");
    EXPECT_GE(tasks.size(), 15u);
    int targets = 0, waves = 0, scenes = 0;
    for (Transform* t : tasks) {
        const auto* stats = t->gameObject()->GetComponent<game::LevelStatistics>();
        ASSERT_NE(stats, nullptr) << t->Path();
        for (const auto& c : stats->Checkpoints) {
            if (c->GetComponent<game::particleCollider>()) ++targets;
            else ++waves;
            if (c->name.find("_Scene") != std::string::npos) ++scenes;
        }
    }
    EXPECT_GT(targets, 0);
    EXPECT_GT(waves, 0);
    EXPECT_GT(scenes, 0);
}

// ---- Free mode ---------------------------------------------------------------------

class FreeMode : public World {
protected:
    FreeMode() : World(kCoarseFrame) {}
};

TEST_F(FreeMode, PlaysTheFirstLevelUntilTheClockRunsOut) {
    Play(modes::freeMode, 7, 3);
    GameManager& gm = *GameManager::instance;
    EXPECT_EQ(gm.activeLevel.get(), At("/World/Levels/Level1"));
    EXPECT_EQ(gm.levelStats->pointsToWin, game::LevelStats::freeModeTarget);
    EXPECT_TRUE(Shown("/HUD/FreeModeBar"));
    // The waves' robots fire at the player, who stands idle here: enough
    // health to outlive the clock.
    gm.playerHealth = 1.0e9f;
    Seconds(2.0f);
    Press("/HUD/LevelInfoPanel/Close");
    Seconds(3.0f);
    UIManager::instance->AddToReward(kRobotPoints);
    EXPECT_EQ(At("/HUD/FreeModeBar/FreeModePTS")->GetComponent<Text>()->text, std::to_string(kRobotPoints));
    ASSERT_TRUE(Until([&] { return Shown("/HUD/LoseDialog"); }, gm.targetTime));
    EXPECT_EQ(At("/HUD/Timer/Clock")->GetComponent<Text>()->text, "00 : 00");
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(Shown("/HUD/WinDialog"));
    EXPECT_EQ(HookFailures(), "");
}

}  // namespace
}  // namespace worldtest

namespace worldtest {
namespace {

// The form buttons of the HUD change the player through the rig's change
// models into every form and back, each form with its camera and canvas.
struct FormCase {
    const char* button;       // on the robot's HUD
    const char* form;         // the rig's form object
    const char* camera;
    const char* canvas;       // the form's own canvas
    const char* back;         // its way back to the robot
};

class Forms : public World, public ::testing::WithParamInterface<FormCase> {};

TEST_P(Forms, ChangeToTheFormAndBack) {
    const FormCase& c = GetParam();
    Play(modes::classic, 0);
    GameManager& gm = *GameManager::instance;
    GameObject* robot = At("/Player/RobotSlot/RobotPlayer");
    ASSERT_EQ(gm.activePlayer.get(), robot);
    Press(std::string("/HUD/RobotCanvas/FormButtons/") + c.button);
    ASSERT_TRUE(Until([&] { return Shown(c.form) && !gm.isTransforming; }, 6.0f));
    EXPECT_EQ(gm.activePlayer.get(), At(c.form));
    EXPECT_FALSE(robot->activeSelf());
    EXPECT_TRUE(Shown(c.camera));
    ASSERT_TRUE(Shown(c.canvas));
    Press(c.back);
    ASSERT_TRUE(Until([&] { return robot->activeSelf() && !gm.isTransforming; }, 6.0f));
    EXPECT_EQ(gm.activePlayer.get(), robot);
    EXPECT_FALSE(Shown(c.form));
    EXPECT_TRUE(Shown("/Player/MainCamera"));
    EXPECT_EQ(HookFailures(), "");
}

INSTANTIATE_TEST_SUITE_P(Rig, Forms,
                         ::testing::Values(FormCase{"ToCar", "/Player/CarSlot/CarPlayer", "/Player/CarCamera", "/HUD/CarCanvas",
                                                    "/HUD/CarCanvas/ToRobot"},
                                           FormCase{"ToHeli", "/Player/HeliSlot/HelicopterPlayer", "/Player/HeliCamera",
                                                    "/HUD/HeliCanvas", "/HUD/HeliCanvas/Controls/Panel/ToRobot"},
                                           FormCase{"ToBeast", "/Player/BeastSlot/Dino", "/Player/DinoCamera",
                                                    "/HUD/DinoCanvas", "/HUD/DinoCanvas/Controls/ToRobot"}),
                         [](const ::testing::TestParamInfo<FormCase>& info) { return std::string(info.param.button); });

}  // namespace
}  // namespace worldtest
