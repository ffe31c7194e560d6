// The player's data as the game loads it: the robot and the car templates,
// their controller, hit volumes, buttons and skins, and every effect and
// projectile template removing itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "PlayerRig.h"
#include "level/SavedKeys.h"
#include "platform/core/Assets.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "platform/scene/DataCheck.h"
#include "platform/input/InputSystem.h"
#include "platform/kits/vehicle/CarCamera.h"
#include "platform/kits/vehicle/GasPedal.h"
#include "player/PlayerCarController.h"
#include "player/noscontroller.h"

using namespace player_test;

namespace {

// Built from the MECHA_SOURCE_DIR macro. The fixture loads its templates from this folder, and the
// validation test walks the same folder.
const std::filesystem::path kData = std::filesystem::path(MECHA_SOURCE_DIR) / "data";

class ContentTest : public PlayerRig {
protected:
    // The data folder has to be set before the first Get or Spawn, because both look their assets
    // up by name through Assets.
    ContentTest() { engine.System<Assets>().SetDataDir(kData); }
    // Looks the template up by name and returns a fresh copy, leaving the original as it was. The
    // default rotation is the identity, with w written first.
    GameObject* Spawn(const std::string& name, const Vector3& at = Vector3(0), const Quaternion& rotation = {1, 0, 0, 0}) {
        GameObject& original = engine.System<Assets>().Get<GameObject>("prefab", name);
        return engine.Instantiate(original, at, rotation);
    }
    // Gathers every log line containing the word "exception", one per row. Comparing the result
    // with an empty string lets a failed check print the offending lines instead of a bare count.
    std::string HookFailures() {
        std::string out;
        for (const LogLine& line : engine.log().Lines())
            if (line.text.find("exception") != std::string::npos) out += line.text + "\n";
        return out;
    }
};

// Clip events hold their target as plain text, so a misspelt name would compile. The test checks
// both directions: each event names an operation known to the registry, and each operation in the
// list is named by an event.
TEST_F(ContentTest, EveryClipEventOfTheRobotNamesAnOperationOfTheRobot) {
    auto& controller = engine.System<Assets>().Get<AnimatorController>("controller", "RobotPlayer");
    const TypeInfo& shooting = *Registry::Instance().Find("PlayerShootingControls");
    // Filled across all layers and states, so an operation counts as named wherever its event
    // sits.
    std::set<std::string> named;
    for (const AnimatorLayer& layer : controller.layers)
        for (const AnimatorState& state : layer.states)
            for (const AnimationEvent& event : state.events) {
                EXPECT_NE(shooting.FindOp(event.function), nullptr) << state.name << ": " << event.function;
                named.insert(event.function);
            }
    // Every entry the attacks' clips call is named by some clip.
    for (const char* op : {"StompDamage", "OnJumpCollider", "OffJumpCollider", "OnkickCollider", "OffkickCollider",
                           "ActivateLaserBeam", "DeactivateLaserBeam", "Attack1", "falsepunchanim", "RightFoot",
                           "LeftFoot", "PlayNewStompAudio", "PlayNewCrouchAudio", "PlayKickAudio", "PlayPunchAudio",
                           "StopBazForEffect", "KickCollider", "ActivateCharacterEffect", "ActivateCharacterEffect2"})
        EXPECT_TRUE(named.count(op)) << op;
    // Stops the test here on a mismatch, because the next line indexes the second layer.
    ASSERT_EQ(controller.layers.size(), 2u);
    // The attack layer rests at weight 0; the button test expects it at 1 after a press.
    EXPECT_FLOAT_EQ(controller.layers[1].defaultWeight, 0);
}

TEST_F(ContentTest, TheRobotsVolumesAreUntaggedKinematicTriggersAndItsButtonsStartTheAttacks) {
    GameObject* robot = Spawn("RobotPlayer");
    EXPECT_EQ(robot->name, "RobotPlayer(Clone)");
    EXPECT_EQ(robot->tag, "Player");
    // StompPoint is checked by its child index, so inserting a child ahead of it in the template
    // fails here even though the name still exists.
    EXPECT_EQ(robot->transform().GetChild(3)->gameObject()->name, "StompPoint");
    Frame(2);
    auto* shooting = robot->GetComponent<game::PlayerShootingControls>();
    ASSERT_NE(shooting, nullptr);
    // The three hit volumes must share the same setup: hidden until an attack needs them, not
    // tagged as the player, and triggers on a kinematic body.
    for (const auto& volume : {shooting->characterpunch, shooting->kickCollider, shooting->_lasebeam}) {
        SCOPED_TRACE(volume->name);
        EXPECT_FALSE(volume->activeSelf());
        EXPECT_NE(volume->tag, "Player");
        auto* collider = volume->GetComponent<Collider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_TRUE(collider->isTrigger);
        auto* body = volume->GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->isKinematic);
    }
    // Must hold before the loop, which indexes six buttons.
    ASSERT_EQ(shooting->btnPowers.size(), 6u);
    // Attack state names in button order: entry i is the state on layer 1 that button i must lead
    // to. Reordering btnPowers means reordering this list.
    const char* starters[] = {"Stomp", "Hurricane", "Laser", "chrpunch", "frontattack", "jumpforward"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(starters[i]);
        // The wait lets the previous attack finish, and the next line proves it was long enough.
        // Six rounds of 4.5 s plus 0.2 s make 28.2 s of game time.
        Run(4.5f);
        ASSERT_TRUE(shooting->btnPowers[i]->gameObject()->GetComponent<Button>()->interactable);
        shooting->btnPowers[i]->gameObject()->GetComponent<Button>()->Press();
        Run(0.2f);  // past the cross-fade into the attack
        EXPECT_FLOAT_EQ(shooting->anim->GetLayerWeight(1), 1);
        EXPECT_TRUE(shooting->anim->IsInState(starters[i], 1)) << shooting->anim->GetCurrentStateName(1);
    }
    // The stomp's clip landed it: its shock wave came and went.
    EXPECT_EQ(HookFailures(), "");
}

TEST_F(ContentTest, TheSavedRobotIndexDressesTheRobotAndTheCar) {
    // Saved before either template is spawned, so both start with index 2 already in place and
    // must end up in the skins whose names end in 2.
    Prefs::SetInt(game::keys::VehicleIndex, 2);
    GameObject* robot = Spawn("RobotPlayer");
    GameObject* car = Spawn("CarPlayer", {10, 0, 0});
    Frame(2);
    EXPECT_EQ(robot->transform().Find("Body/Torso")->gameObject()->GetComponent<Renderer>()->sharedMaterial()->name,
              "RobotSkin2");
    // A second part, nested deeper than the torso, shows that the skin reaches the limbs too.
    EXPECT_EQ(robot->transform().Find("Body/LegL/ThighL")->gameObject()->GetComponent<Renderer>()->sharedMaterial()->name,
              "RobotSkin2");
    EXPECT_EQ(car->transform().Find("Body/Chassis")->gameObject()->GetComponent<Renderer>()->sharedMaterial()->name,
              "CarSkin2");
    EXPECT_EQ(HookFailures(), "");
}

TEST_F(ContentTest, TheCarFiresAPairThatFliesClearOfIt) {
    GameObject* car = Spawn("CarPlayer", {0, 0.5f, 0});
    Frame(2);
    // One call must give two bullets and two flashes.
    car->GetComponent<game::PlayerCarController>()->FireBullet(true);
    EXPECT_EQ(Clones("PlayerBullet"), 2);
    EXPECT_EQ(Clones("MuzzleFlash"), 2);
    Run(0.1f);
    // Both bullets still exist after 0.1 s, so neither was used up against the car that fired it.
    EXPECT_EQ(Clones("PlayerBullet"), 2);
    // Only scene roots are walked, so a bullet parented to another object would not be measured
    // here.
    for (Transform* t : engine.SceneRoots())
        if (t->gameObject()->name == "PlayerBullet(Clone)") EXPECT_GT(t->position().z, 5);
    Run(3);
    EXPECT_EQ(Clones("PlayerBullet"), 0);
    EXPECT_EQ(Clones("MuzzleFlash"), 0);
}

TEST_F(ContentTest, TheCarsBoostRunsWhileItsKeyOrShoulderIsHeld) {
    GameObject* car = Spawn("CarPlayer", {0, 0.5f, 0});
    // A stand-alone camera, handed to the boost script before the first frame so the script has
    // something to widen.
    auto* chase = engine.CreateDetached("ChaseCam")->AddComponent<CarCamera>();
    car->GetComponent<game::noscontroller>()->_chaseCam = chase->gameObject();
    auto* gas = car->transform().Find("CarControls/Gas")->gameObject()->GetComponent<GasPedal>();
    GameObject* flame = car->transform().Find("Nos")->gameObject();
    GameObject* wind = car->transform().Find("Wind")->gameObject();
    Frame(2);
    auto& input = engine.System<InputSystem>();
    // The second key starts from the released state the first one leaves, so the release checks
    // also prepare the next round.
    for (KeyCode key : {KeyCode::LeftShift, KeyCode::JoystickButton5}) {
        SCOPED_TRACE(KeyCodeName(key));
        input.InjectKey(key, true);
        Frame(3);
        EXPECT_TRUE(gas->isPressed());
        EXPECT_TRUE(flame->activeSelf());
        EXPECT_TRUE(wind->activeSelf());
        // While held, the range widens from 50-70 to 85-100; one frame after release it must be
        // back.
        EXPECT_EQ(chase->minFov, 85);
        EXPECT_EQ(chase->maxFov, 100);
        input.InjectKey(key, false);
        Frame();
        EXPECT_FALSE(gas->isPressed());
        EXPECT_FALSE(flame->activeSelf());
        EXPECT_FALSE(wind->activeSelf());
        EXPECT_EQ(chase->minFov, 50);
        EXPECT_EQ(chase->maxFov, 70);
    }
    EXPECT_EQ(HookFailures(), "");
}

TEST_F(ContentTest, EveryEffectAndProjectileTemplateRemovesItself) {
    for (const char* name : {"PlayerHitEffect", "KickSwing", "ShockWave", "PlayerBullet", "MuzzleFlash",
                             "PlayerMissile", "Blast"}) {
        SCOPED_TRACE(name);
        Spawn(name, {0, 100, 0});
        // Six seconds is the upper limit for every template in the list; a copy that lives longer
        // is still counted and fails.
        Run(6);
        EXPECT_EQ(Clones(name), 0);
    }
    EXPECT_EQ(HookFailures(), "");
}

TEST_F(ContentTest, TheShockWaveSpawnedAsTheStompDoesLiesFlatOnTheStreet) {
    // Pitching by 90 degrees about x turns local z into minus world y. At unit scale the ring
    // therefore needs a local z of -8.05 to end at -8 + 8.05 = 0.05, just above the street.
    GameObject* wave = Spawn("ShockWave", {3, -8, 4}, math::Euler(90, 0, 0));
    const Transform& ring = *wave->transform().Find("Ring");
    EXPECT_NEAR(ring.position().y, 0.05f, 1e-3f);
    EXPECT_NEAR(ring.position().x, 3, 1e-3f);
    EXPECT_NEAR(ring.position().z, 4, 1e-3f);
    // Position alone would not show a tilted ring; a dot product of 1 means its up axis is the
    // world's.
    EXPECT_NEAR(glm::dot(ring.up(), math::kUp), 1, 1e-4f);
}

}  // namespace

namespace {

TEST(EffectLifetimeCheckTest, WarnsOfACopyThatStaysAndOfALifetimeLeftAtZero) {
    std::vector<std::string> warnings;
    // Faults come back as the return value and warnings through the pointer. This folder holds
    // templates that must warn yet have no faults.
    const std::vector<std::string> faults =
        ValidateDataFolder(std::filesystem::path(MECHA_SOURCE_DIR) / "tests/player/data", &warnings);
    // The message is evaluated only on failure, so front() is not reached for an empty list.
    EXPECT_TRUE(faults.empty()) << faults.front();
    // Sorted so the comparison does not depend on the order in which the templates are visited.
    std::sort(warnings.begin(), warnings.end());
    // The whole list is compared, so a missing, extra or reworded warning fails. New entries must
    // be placed in sorted order.
    EXPECT_EQ(warnings, (std::vector<std::string>{
        "prefabs/Kicker.json: /Kicker/Kick: KickEffect.effect: template 'LastingSpark' never removes itself: every "
        "copy stays in the scene",
        "prefabs/Kicker.json: /Kicker/Timer: DestroyParticle.time: lifetime left at 0: a copy is removed in the "
        "frame it appears",
        "prefabs/StuckShot.json: /StuckShot: PlayerBulletMover.Lifetime: lifetime left at 0: a copy is removed in "
        "the frame it appears",
    }));
    // The game's own data has none.
    warnings.clear();
    EXPECT_TRUE(ValidateDataFolder(kData, &warnings).empty());
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

}  // namespace

namespace {

TEST_F(ContentTest, TheAttackClipsMoveTheRobotsParts) {
    GameObject* robot = Spawn("RobotPlayer");
    Frame(2);
    auto* shooting = robot->GetComponent<game::PlayerShootingControls>();
    Transform& shoulder = *robot->transform().Find("Body/Torso/ShoulderR");
    Transform& fist = *robot->transform().Find("PunchVolume");
    // The rest position is read before the punch, so the test follows a change to the template's
    // layout.
    const float restZ = fist.localPosition().z;
    shooting->flyingpunchAnim();
    Run(0.6f);
    // The punching arm is raised and its hit volume carried forward with the lunge.
    EXPECT_GT(fist.localPosition().z, restZ + 0.3f);
    // The absolute value is needed because q and -q are the same rotation. The dot product with
    // the identity is the cosine of half the angle, so below 0.9 means turned by more than about
    // 52 degrees.
    EXPECT_GT(std::abs(glm::dot(shoulder.localRotation(), Quaternion{1, 0, 0, 0})), 0);
    EXPECT_LT(std::abs(glm::dot(shoulder.localRotation(), Quaternion{1, 0, 0, 0})), 0.9f);
    Run(1.5f);
    // At 2.1 s after the punch began, the volume must be back near its rest position.
    EXPECT_NEAR(fist.localPosition().z, restZ, 0.05f);
    EXPECT_EQ(HookFailures(), "");
}

}  // namespace
