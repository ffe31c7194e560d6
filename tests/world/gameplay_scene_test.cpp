// What a player meets in the shipped gameplay scene beyond the levels
// themselves: the outcome dialogs counting their points and coins up to the
// real figures, the robot landing at the start of a level, the missile that
// homes on an enemy, and the gameplay music.
#include <string>

#include "WorldFixture.h"
#include "effects/CounnterEffect.h"
#include "enemies/EnemyFireGroundedRobot.h"
#include "platform/core/Assets.h"
#include "platform/input/InputSystem.h"
#include "platform/kits/weapons/Projectile.h"
#include "level/LevelStats.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/physics/CharacterController.h"

namespace worldtest {
namespace {

namespace keys = game::keys;
namespace modes = game::modes;
using game::GameManager;
using game::UIManager;

class GamePlayScene : public World {
protected:
    std::string TextOf(const std::string& path) { return At(path)->GetComponent<Text>()->text; }
    int Counted(const std::string& path) { return At(path)->GetComponent<game::CounnterEffect>()->score; }
};

// The victory dialog opens on its numbers counting up from 0 and ends on the
// level's points and the coin balance; the defeat dialog does the same while
// the game is frozen behind it.
TEST_F(GamePlayScene, TheOutcomeDialogsCountUpToTheRealPointsAndCoins) {
    struct Case {
        bool win;
        const char* dialog;
        const char* coins;
    };
    for (const Case c : {Case{true, "/HUD/WinDialog", "/HUD/WinDialog/TotalCoins"},
                         Case{false, "/HUD/LoseDialog", "/HUD/LoseDialog/Coins"}}) {
        SCOPED_TRACE(c.dialog);
        Prefs::SetInt(keys::totalGolds, 1234);
        Play(modes::classic, 0);
        GameManager& gm = *GameManager::instance;
        UIManager& ui = *UIManager::instance;
        gm.playerHealth = 1.0e9f;  // the waves fire at a player who stands still
        Press("/HUD/LevelInfoPanel/Close");
        const int points = c.win ? gm.levelStats->pointsToWin : 500;
        ui.AddToReward(points);
        const int coins = 1234 + points;
        if (!c.win) {
            gm.playerHealth = 1;
            gm.ReducePlayerHealth(5);
        }
        ASSERT_TRUE(Until([&] { return Shown(c.dialog); }, 8.0f));
        // The first frame of the count shows where it starts.
        EXPECT_EQ(TextOf(std::string(c.dialog) + "/Points"), "0");
        EXPECT_EQ(TextOf(c.coins), "0");
        Seconds(0.5f);
        EXPECT_GT(Counted(c.coins), 0);
        EXPECT_LT(Counted(c.coins), coins);
        Seconds(1.5f);
        EXPECT_EQ(TextOf(std::string(c.dialog) + "/Points"), std::to_string(points));
        EXPECT_EQ(TextOf(c.coins), std::to_string(coins));
        EXPECT_EQ(Counted(c.coins), coins);
        EXPECT_EQ(Time::timeScale(), c.win ? 1.0f : 0.0f);
        EXPECT_EQ(HookFailures(), "");
        engine.ClearScene();
        Time::SetTimeScale(1);
    }
}

// The robot comes down from the sky onto the level's start: the rig's robot is
// off while the landing model falls, and takes its place on the street.
TEST_F(GamePlayScene, TheRobotLandsOnTheLevelsStart) {
    Play(modes::classic, 0);
    GameManager& gm = *GameManager::instance;
    GameObject* robot = At("/Player/RobotSlot/RobotPlayer");
    GameObject* model = At("/RobotLanding");
    ASSERT_EQ(gm.activePlayer.get(), robot);
    const Vector3 start = robot->transform().position();
    EXPECT_FALSE(robot->activeSelf());
    ASSERT_TRUE(model->activeSelf());
    EXPECT_NEAR(model->transform().position().y, start.y + 18.0f, 0.5f);
    EXPECT_NEAR(model->transform().position().x, start.x, 1e-3f);

    float firstImpact = -1;
    ASSERT_TRUE(Until([&] {
        if (firstImpact < 0 && engine.FindByPath("/LandingImpact(Clone)")) firstImpact = Time::time();
        return robot->activeSelf();
    }, 6.0f));
    EXPECT_GT(Time::time(), 1.5f) << "a fall of 18 m takes about 2 s";
    EXPECT_FALSE(model->activeSelf());
    EXPECT_GE(firstImpact, 0) << "the ground impact shows where it landed";
    EXPECT_EQ(gm.activePlayer.get(), robot);
    EXPECT_NEAR(robot->transform().position().x, start.x, 0.3f);
    EXPECT_NEAR(robot->transform().position().z, start.z, 0.3f);
    // Standing on the street: the robot's root is the centre of its capsule.
    const float standing = start.y + robot->GetComponent<CharacterController>()->height / 2;
    EXPECT_LT(robot->transform().position().y, standing + 0.3f) << "not left in mid-air";
    Seconds(1.0f);
    EXPECT_NEAR(robot->transform().position().y, standing, 0.3f);
    EXPECT_TRUE(Shown("/Player/RobotSlot/RobotPlayer/RobotCanvas"));
    EXPECT_EQ(HookFailures(), "");
}

// The missile button (K, or the HUD's MISSILE) fires a missile from the form
// in play that turns onto the nearest enemy off its line and destroys it.
TEST_F(GamePlayScene, TheMissileHomesOnAnEnemyOffItsLineAndDestroysIt) {
    Play(modes::classic, 0);
    GameObject* robot = At("/Player/RobotSlot/RobotPlayer");
    ASSERT_TRUE(Until([&] { return robot->activeSelf(); }, 6.0f));
    Seconds(0.5f);
    const Transform& body = robot->transform();
    const Vector3 aside = body.position() + body.forward() * 18.0f - body.right() * 7.0f;
    GameObject& original = engine.System<Assets>().Get<GameObject>("prefab", "EnemyRobot");
    GameObject* enemy = engine.Instantiate(original, aside, body.rotation());
    const Ref<game::EnemyFireGroundedRobot> health = enemy->GetComponent<game::EnemyFireGroundedRobot>();
    ASSERT_TRUE(health);
    Seconds(0.2f);
    ASSERT_GT(health->enemyHealth, 0);

    auto& input = engine.System<InputSystem>();
    input.InjectKey(KeyCode::K, true);
    Frames(1);
    input.InjectKey(KeyCode::K, false);
    GameObject* missile = engine.FindByPath("/PlayerMissile(Clone)");
    ASSERT_NE(missile, nullptr) << "K fires the missile";
    EXPECT_EQ(missile->GetComponent<Projectile>()->target.get(), enemy);
    EXPECT_GT(glm::dot(missile->transform().position() - body.position(), body.forward()), 0.5f)
        << "it leaves in front of the robot";
    EXPECT_TRUE(Until([&] { return !engine.FindByPath("/PlayerMissile(Clone)"); }, 3.0f));
    EXPECT_TRUE(!health || health->enemyHealth <= 0) << "the missile missed";
    EXPECT_EQ(HookFailures(), "");
}

// The gameplay music loops from the level's start at the saved music volume.
TEST_F(GamePlayScene, TheGameplayMusicLoopsAtTheSavedMusicVolume) {
    Prefs::SetFloat(keys::MusicSensitivity, 0.35f);
    Play(modes::classic, 0);
    const AudioSource& music = *At("/Systems/Music")->GetComponent<AudioSource>();
    ASSERT_TRUE(music.clip);
    EXPECT_EQ(music.clip->name(), "GameMusic");
    EXPECT_TRUE(music.loop);
    EXPECT_FLOAT_EQ(music.volume, 0.35f);
    Seconds(2.0f);
    EXPECT_TRUE(music.isPlaying());
}

}  // namespace
}  // namespace worldtest
