// The Outskirts, the second map (data/scenes/GameScene.json, written by
// tools/menugen.py): its 15 levels are played through the alternate level
// list's saved "Level" and unlocked under "UnlockLevel", with the robot, the
// HUD and the outcome of the city's levels, and never touch the city's own
// level keys.
#include <string>

#include "WorldFixture.h"
#include "enemies/EnemyFireGroundedRobot.h"
#include "level/LevelStats.h"
#include "platform/input/InputSystem.h"

namespace worldtest {
namespace {

namespace keys = game::keys;
namespace modes = game::modes;
using game::GameManager;
using game::UIManager;

class Outskirts : public World {
protected:
    // What the alternate level list leaves, over what the city left.
    void Play(int level) {
        Prefs::SetInt(keys::mode, modes::openWorld);
        Prefs::SetInt(keys::CurrentLevel, 7);
        Prefs::SetInt(keys::UnlockedLevels, 7);
        Prefs::SetInt(keys::Level, level);
        Prefs::SetInt(keys::UnlockLevel, level);
        Load();
    }
    void Load() {
        const std::vector<std::string> faults = engine.System<SceneManager>().LoadSceneNow("GameScene");
        ASSERT_TRUE(faults.empty()) << faults.front();
        engine.Step(frame);
    }
    std::string TextOf(const std::string& path) { return At(path)->GetComponent<Text>()->text; }
    void Win() {
        UIManager::instance->AddToReward(GameManager::instance->levelStats->pointsToWin);
        ASSERT_TRUE(Until([&] { return Shown("/HUD/WinDialog"); }, 8.0f));
    }
};

TEST_F(Outskirts, ALevelOfTheListPlaysWithTheRobotAndLeadsToTheNext) {
    Play(2);
    GameManager& gm = *GameManager::instance;
    EXPECT_EQ(Prefs::GetInt(keys::mode), modes::classic) << "the city's open-world choice does not follow";
    ASSERT_EQ(gm.activeLevel.get(), At("/World/Levels/Level3"));
    EXPECT_EQ(TextOf("/HUD/LevelNo"), "LEVEL: 3");
    EXPECT_TRUE(Shown("/HUD/LevelBar"));
    EXPECT_EQ(TextOf("/HUD/LevelBar/TotalPTS"), std::to_string(gm.levelStats->pointsToWin));
    EXPECT_TRUE(Shown("/HUD/LevelInfoPanel"));

    // The robot lands in the yard and walks where the stick sends it.
    GameObject* robot = At("/Player/RobotSlot/RobotPlayer");
    ASSERT_TRUE(Until([&] { return robot->activeSelf(); }, 6.0f));
    EXPECT_EQ(gm.activePlayer.get(), robot);
    Press("/HUD/LevelInfoPanel/Close");
    Seconds(0.5f);
    const Vector3 before = robot->transform().position();
    engine.System<InputSystem>().InjectAxis("Vertical", 1, 30);
    Seconds(1.0f);
    EXPECT_GT(glm::distance(robot->transform().position(), before), 2.0f) << "the robot answers the stick";
    EXPECT_TRUE(Shown("/Player/RobotSlot/RobotPlayer/RobotCanvas"));

    // Enemy robots come from the yard's corners; their kills win the level.
    gm.playerHealth = 1.0e9f;
    ASSERT_TRUE(Until([&] { return engine.FindGameObjectsWithTag("Enemy").size() >= 1; }, 5.0f));
    Win();
    EXPECT_EQ(Prefs::GetInt(keys::UnlockLevel), 3);
    EXPECT_EQ(Prefs::GetInt(keys::UnlockedLevels), 7) << "the city's classic progress is its own";
    EXPECT_TRUE(Shown("/HUD/WinDialog/Next"));

    Press("/HUD/WinDialog/Next");
    EXPECT_EQ(Prefs::GetInt(keys::Level), 3);
    EXPECT_EQ(Prefs::GetInt(keys::CurrentLevel), 7);
    for (int i = 0; i < 200 && engine.System<SceneManager>().GetActiveScene().name != "GameScene"; ++i)
        engine.Step(frame);
    Seconds(0.2f);
    ASSERT_NE(GameManager::instance.get(), nullptr);
    EXPECT_EQ(GameManager::instance->activeLevel.get(), At("/World/Levels/Level4"));
    EXPECT_EQ(HookFailures(), "");
}

TEST_F(Outskirts, TheLastLevelOffersNoNextAndEveryLevelHasAnObjective) {
    Play(14);
    GameManager& gm = *GameManager::instance;
    ASSERT_EQ(gm.activeLevel.get(), At("/World/Levels/Level15"));
    EXPECT_EQ(At("/World/Levels")->transform().childCount(), 15);
    int previous = 0;
    for (Transform* level : Children("/World/Levels")) {
        const auto* stats = level->gameObject()->GetComponent<game::LevelStats>();
        ASSERT_NE(stats, nullptr);
        EXPECT_FALSE(stats->message.empty());
        EXPECT_EQ(stats->pointsToWin % game::EnemyFireGroundedRobot::killPoints, 0) << level->gameObject()->name;
        EXPECT_GE(stats->pointsToWin, previous) << "levels never get easier";
        previous = stats->pointsToWin;
    }
    gm.playerHealth = 1.0e9f;
    Press("/HUD/LevelInfoPanel/Close");
    Win();
    EXPECT_FALSE(Shown("/HUD/WinDialog/Next"));
    EXPECT_EQ(Prefs::GetInt(keys::UnlockLevel), 15);
    EXPECT_EQ(HookFailures(), "");
}

}  // namespace
}  // namespace worldtest
