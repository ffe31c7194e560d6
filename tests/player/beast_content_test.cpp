// The beasts as the game loads them: each template's name, aim point, hit
// volumes and clip events; their buttons, keys and gamepad buttons start
// their attacks; the dragon's breath held on a key; the roster of beasts the
// robot's beast change takes in turn.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "PlayerRig.h"
#include "platform/core/Assets.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/kits/character/FollowCamera.h"
#include "platform/kits/weapons/MissileLauncher.h"
#include "platform/physics/Collider.h"
#include "platform/ui/EventTrigger.h"
#include "player/BeastRoster.h"
#include "player/CrocShootingControls.h"
#include "player/DinoController.h"
#include "player/DragonFlyController.h"
#include "player/HoldKeys.h"
#include "player/PantherController.h"
#include "player/TigerController.h"

using namespace player_test;

namespace {

// MECHA_SOURCE_DIR comes from the build, so the prefab data is found without reference to the
// directory the tests are started from.
const std::filesystem::path kData = std::filesystem::path(MECHA_SOURCE_DIR) / "data";

// Puts beasts from the real prefab data on a flat floor and drives them with injected keys and
// virtual axes. The beast tests follow one path: Spawn a copy, let frames pass so its components
// start, inject input, then read the components' state and the clones in the scene. HookFailures()
// closes those tests, so an error that only reached the log still fails them. The hold-key and
// roster tests build their own plain objects instead.
class BeastContentTest : public PlayerRig {
protected:
    // The data directory has to be set before the first Spawn, which looks its prefab up there.
    BeastContentTest() {
        engine.System<Assets>().SetDataDir(kData);
        gm->CarSpawnAi = {Make("Sky0"), Make("Sky1")};
        // Both entries are templates named "Drone", so the dragon test's count of one clone holds
        // whichever entry is spawned.
        gm->FlyingEnemy = {Template("Drone"), Template("Drone")};
        GameObject* floor = Make("Floor");
        // The box is 1 high and centred at -0.5, so its upper face lies at y = 0, the height the
        // beasts are measured against.
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->size = {400, 1, 400};
    }
    // Copies the loaded prefab rather than using it, so each call gives a new beast in its
    // authored state. It starts 0.05 above the floor with no rotation (the quaternion lists w
    // first), which means it faces along +z. The copy stays in the scene until a test destroys it.
    GameObject* Spawn(const std::string& name) {
        GameObject& original = engine.System<Assets>().Get<GameObject>("prefab", name);
        GameObject* go = engine.Instantiate(original, Vector3(0, 0.05f, 0), Quaternion{1, 0, 0, 0});
        go->name = name;  // as the player rig names its copies
        return go;
    }
    // Returns the text of at most three suspicious log lines, or an empty string if there are
    // none. Tests compare the result with "" instead of asking for a bool, so a failing test
    // prints the offending lines.
    std::string HookFailures() {
        std::string out;
        int shown = 0;
        // The count goes up only for matching lines, because && evaluates its right side after the
        // left one holds. A fourth match is left out of the text.
        for (const LogLine& line : engine.log().Lines())
            if ((line.text.find("exception") != std::string::npos || line.level == LogLevel::Error) && shown++ < 3)
                out += line.text + "\n";
        return out;
    }
    // Taps a key: one frame with it down, one with it up. The second frame lets a later tap of the
    // same key count as a new press. Two frames of game time pass, so state read afterwards is
    // already that old; tests that need a key held inject it themselves.
    void Key(KeyCode key) {
        Input::System().InjectKey(key, true);
        Frame();
        Input::System().InjectKey(key, false);
        Frame();
    }
};

struct BeastRow {
    const char* name;
    // An index into the beast's direct children, so it depends on their order in the prefab: 2 for
    // Lemo, 0 for the others.
    int aimChild;  // the child enemies aim at
};

TEST_F(BeastContentTest, EveryBeastIsAPlayerWhoseClipEventsAllFindAReceiverAndWhoseVolumesStartOff) {
    for (const BeastRow& row : {BeastRow{"Dino", 0}, BeastRow{"Lemo", 2}, BeastRow{"Tiger", 0}, BeastRow{"Dragon", 0},
                                BeastRow{"Croc", 0}}) {
        SCOPED_TRACE(row.name);
        GameObject* beast = Spawn(row.name);
        Frame(2);
        EXPECT_EQ(beast->tag, "Player");
        // Fetched by index and then checked by name, so a child inserted ahead of the aim point in
        // a prefab fails the next check.
        const Transform& aim = *beast->transform().GetChild(row.aimChild);
        EXPECT_EQ(aim.gameObject()->name, "AimPoint");
        EXPECT_GT(aim.position().y, 0.8f);

        // Every event of every clip names an operation of a component on the beast.
        auto* animator = beast->GetComponent<Animator>();
        // A fatal check returns from the test body, so the loop below never follows a null
        // animator; the beasts after this one are then not examined.
        ASSERT_NE(animator, nullptr);
        // A set, so an event that occurs several times in one state is reported once.
        std::set<std::string> missing;
        for (const AnimatorLayer& layer : animator->controller->layers)
            for (const AnimatorState& state : layer.states)
                for (const AnimationEvent& event : state.events) {
                    bool found = false;
                    // Components that are not Behaviours are skipped. One component with an
                    // operation of that name is enough, and it need not be the beast's controller.
                    for (const auto& c : beast->components())
                        if (auto* b = dynamic_cast<Behaviour*>(c.get())) found = found || b->type().FindOp(event.function);
                    if (!found) missing.insert(state.name + ": " + event.function);
                }
        // Taking begin() of an empty set is no problem here: gtest evaluates the streamed message
        // only when the check fails.
        EXPECT_TRUE(missing.empty()) << *missing.begin();

        // Hit volumes: untagged kinematic triggers, off until an attack.
        for (Transform* child : beast->transform().children()) {
            auto* collider = child->gameObject()->GetComponent<Collider>();
            if (!collider || !collider->isTrigger) continue;
            SCOPED_TRACE(child->gameObject()->name);
            EXPECT_FALSE(child->gameObject()->activeSelf());
            EXPECT_NE(child->gameObject()->tag, "Player");
            auto* body = child->gameObject()->GetComponent<Rigidbody>();
            ASSERT_NE(body, nullptr);
            EXPECT_TRUE(body->isKinematic);
        }
        // A second of ordinary play gives the beast's update hooks time to log a failure before
        // the log is read.
        Run(1);
        EXPECT_EQ(HookFailures(), "");
        // The beast is destroyed and given a frame before the next one is spawned at the same
        // spot.
        platform::Destroy(beast);
        Frame();
    }
}

// The times fit the attack lengths: the roar-bite unlocks after about 0.75 s and the long attack
// after about 3.6 s. The waits of 0.3 + 0.6 = 0.9 s and 1.2 + 2.6 = 3.8 s therefore each look once
// during the attack and once after the lock has ended.
TEST_F(BeastContentTest, KeysStartTheDinosaursAndTheTigersAttacksAndTheLockHoldsTheKeysToo) {
    for (const char* name : {"Dino", "Tiger"}) {
        SCOPED_TRACE(name);
        GameObject* beast = Spawn(name);
        Frame(2);
        auto* dino = beast->GetComponent<game::DinoController>();
        ASSERT_NE(dino, nullptr);
        // TigerController derives from DinoController, so the lookup above finds either one; the
        // cast tells which of the two the prefab carries.
        EXPECT_EQ(name == std::string("Tiger"), dynamic_cast<game::TigerController*>(dino) != nullptr);
        Key(KeyCode::Alpha2);  // the roar-bite
        EXPECT_FLOAT_EQ(dino->anim->GetLayerWeight(1), 1);
        EXPECT_FALSE(dino->attackbtn[0]->interactable);
        // The button is still locked, so this press must not replace the running bite. If the key
        // went round the lock, the layer would be in "attack1" at the check below.
        Key(KeyCode::Alpha1);  // locked: nothing
        Run(0.3f);
        EXPECT_TRUE(dino->anim->IsInState("attack2", 1)) << dino->anim->GetCurrentStateName(1);
        Run(0.6f);
        EXPECT_TRUE(dino->attackbtn[0]->interactable);
        Key(KeyCode::JoystickButton2);  // the long attack on the gamepad
        Run(1.2f);
        EXPECT_TRUE(dino->anim->IsInState("attack1", 1)) << dino->anim->GetCurrentStateName(1);
        // Nothing in the test calls the volume's operation, so this passes only if the event in
        // the loaded clip reaches the controller.
        EXPECT_TRUE(dino->attack1->activeSelf());  // its clip switched the volume on
        Run(2.6f);
        EXPECT_FALSE(dino->attack1->activeSelf());
        EXPECT_TRUE(dino->attackbtn[1]->interactable);
        EXPECT_EQ(HookFailures(), "");
        platform::Destroy(beast);
        Frame();
    }
}

// Here the strike and paw events come from the loaded clips, whereas PantherTest calls those
// operations by hand. The leap lasts one second, so 0.2 s is inside it and 1.2 s is past it.
TEST_F(BeastContentTest, ThePanthersLeapClipLocksItsButtonAndItsPunchClipEndsTheFreeze) {
    GameObject* beast = Spawn("Lemo");
    Frame(2);
    auto* panther = beast->GetComponent<game::PantherController>();
    Key(KeyCode::Alpha5);  // leap
    Run(0.2f);
    EXPECT_TRUE(panther->isJumping);
    EXPECT_FALSE(panther->jumpSprite->interactable);
    EXPECT_TRUE(panther->Jumpattackcollider->activeSelf());
    Run(1);
    EXPECT_TRUE(panther->jumpSprite->interactable);
    EXPECT_FALSE(panther->Jumpattackcollider->activeSelf());
    Key(KeyCode::JoystickButton2);  // right punch on the gamepad
    EXPECT_TRUE(panther->isPunching);
    // The freeze ends half a second after the first paw event, so one second is enough only if the
    // punch clip sends that event within its first half second. Without the event the panther
    // would stay frozen.
    Run(1);
    EXPECT_FALSE(panther->isPunching);
    Key(KeyCode::F);
    // One press gives a pair of shots.
    EXPECT_EQ(Clones("PlayerBullet"), 2);
    EXPECT_EQ(HookFailures(), "");
}

// Takes one dragon through its whole cycle in order: walk, take off, climb, hover, breathe, land.
// Each stage starts from the state the previous one left, so the steps cannot be rearranged.
TEST_F(BeastContentTest, TheDragonTakesOffOnItsKeyBreathesWhileTheKeyIsHeldAndLands) {
    GameObject* beast = Spawn("Dragon");
    Frame(2);
    auto* dragon = beast->GetComponent<game::DragonFlyController>();
    // On foot the motor walks it (its own body and sphere do not hold it back).
    Input::SetVirtualAxis("Vertical", 1);
    Run(1);
    Input::SetVirtualAxis("Vertical", 0);
    EXPECT_GT(beast->transform().position().z, 3);
    // Spawned without rotation, it should walk straight along z; sideways drift or a change of
    // height would mean its own colliders push against the motor.
    EXPECT_NEAR(beast->transform().position().x, 0, 0.1f);
    EXPECT_NEAR(beast->transform().position().y, 0.05f, 0.15f);
    Key(KeyCode::T);
    // In flight the rigidbody is dynamic. Landing on G makes it kinematic again, which is checked
    // at the end.
    EXPECT_FALSE(dragon->dragonrigidbody->isKinematic);
    EXPECT_TRUE(dragon->Flyfire->activeSelf());
    EXPECT_EQ(Clones("Drone"), 1);
    // The flight model climbs on E and holds its height, its body untroubled by its own capsule.
    const Vector3 before = beast->transform().position();
    Input::System().InjectKey(KeyCode::E, true);
    Run(1);
    Input::System().InjectKey(KeyCode::E, false);
    // A second without the key lets the climb die away before the height is recorded; the next
    // second then has to keep that height within 0.3.
    Run(1);
    const Vector3 held = beast->transform().position();
    EXPECT_GT(held.y, before.y + 2);
    EXPECT_LT(std::hypot(held.x - before.x, held.z - before.z), 3);  // what is left of the walk
    Run(1);
    EXPECT_NEAR(beast->transform().position().y, held.y, 0.3f);

    // Injected directly because Key() would let go after one frame, and the breath has to last
    // while the key is down.
    Input::System().InjectKey(KeyCode::F, true);
    Run(0.5f);
    EXPECT_TRUE(dragon->fire->firing);
    EXPECT_TRUE(beast->transform().Find("Mouth/Breath")->gameObject()->activeSelf());
    // Three fireballs from one press show that holding the key keeps firing.
    EXPECT_GE(Clones("DragonFireball"), 3);  // each well clear of the next
    Input::System().InjectKey(KeyCode::F, false);
    // A single frame after the release must be enough to stop the fire and hide the breath.
    Frame();
    EXPECT_FALSE(dragon->fire->firing);
    EXPECT_FALSE(beast->transform().Find("Mouth/Breath")->gameObject()->activeSelf());

    Key(KeyCode::G);
    EXPECT_TRUE(dragon->dragonrigidbody->isKinematic);
    EXPECT_TRUE(dragon->groundfire->activeSelf());
    EXPECT_EQ(HookFailures(), "");
}

TEST_F(BeastContentTest, TheCrocodilesHeldGunButtonFiresAndItsSweepButtonCoolsDown) {
    GameObject* beast = Spawn("Croc");
    // Overrides the spawn height to give a real fall. At 9.81 m/s² a drop of 6 units takes about
    // 1.1 s, so the two seconds below cover the fall and some time at rest.
    beast->transform().SetPosition({0, 6, 0});
    Input::SetVirtualAxis("Vertical", 0.1f);
    Run(2);
    Input::SetVirtualAxis("Vertical", 0);
    EXPECT_NEAR(beast->transform().position().y, 0, 0.2f);  // it fell to the floor and stays there
    auto* croc = beast->GetComponent<game::CrocShootingControls>();
    // Not sent through Key(), whose second frame would pass before the count. After exactly one
    // frame the count must be one pair of shots.
    Input::System().InjectKey(KeyCode::J, true);
    Frame();
    Input::System().InjectKey(KeyCode::J, false);
    EXPECT_EQ(Clones("PlayerBullet"), 2);
    Key(KeyCode::Alpha1);
    EXPECT_TRUE(croc->sweeptimer);
    EXPECT_FALSE(croc->sweepButton->GetComponent<Button>()->interactable);
    EXPECT_EQ(Clones("CrocSweep"), 1);
    // Just past ten seconds, by which time the button has to be usable again and the sweep object
    // gone.
    Run(10.1f);
    EXPECT_TRUE(croc->sweepButton->GetComponent<Button>()->interactable);
    EXPECT_EQ(Clones("CrocSweep"), 0);
    EXPECT_EQ(HookFailures(), "");
}

// ---- Hold keys ------------------------------------------------------------------------

TEST_F(BeastContentTest, HoldKeysPressAndReleaseTheirTriggersAndLetGoWhenSwitchedOff) {
    GameObject* go = Make("Canvas");
    auto* trigger = go->AddComponent<EventTrigger>();
    // The listeners below capture these counters by reference, so the presses and releases have to
    // happen before the test body returns.
    int presses = 0, releases = 0;
    trigger->onPointerDown.AddListener([&] { ++presses; });
    trigger->onPointerUp.AddListener([&] { ++releases; });
    auto* keys = go->AddComponent<game::HoldKeys>();
    // The key is given by name here, while the input below is injected as the matching KeyCode.
    keys->keys = {"F"};
    keys->triggers = {trigger};
    Frame();
    Input::System().InjectKey(KeyCode::F, true);
    // Five frames with the key down must give one press, so the trigger answers to the change of
    // the key and not to its state.
    Frame(5);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 0);
    Input::System().InjectKey(KeyCode::F, false);
    Frame();
    EXPECT_EQ(releases, 1);
    Input::System().InjectKey(KeyCode::F, true);
    Frame();
    go->SetActive(false);  // a form change with the key still held
    // No frame runs between the switch-off and this check, so the release has to be sent from the
    // deactivation itself. Otherwise a held breath or gun button would never get its pointer-up.
    EXPECT_EQ(releases, 2);
    // Leaves the key up in the input system, where the injected state was set.
    Input::System().InjectKey(KeyCode::F, false);
}

// ---- The roster -------------------------------------------------------------------------

TEST_F(BeastContentTest, TheBeastChangeTakesTheBeastsInTurnAndNeverSwapsTheOneInPlay) {
    auto* roster = Make("HUD")->AddComponent<game::BeastRoster>();
    std::vector<GameObject*> beasts;
    for (const char* name : {"Dino", "Lemo", "Tiger"}) {
        // The beasts are plain inactive objects with the right names; the roster is tested by
        // which object it picks, with no controller involved.
        beasts.push_back(Make(name, nullptr, false));
        roster->beasts.push_back(beasts.back());
    }
    GameObject* camera = Make("DinoCamera");
    roster->beastCamera = camera->AddComponent<FollowCamera>();
    // The player in play must not be the current beast, because NextBeast() leaves the choice
    // alone in that case.
    gm->activePlayer = Make("RobotPlayer");
    Frame();  // Start: the first is the beast form
    EXPECT_EQ(gm->dinoPlayer.get(), beasts[0]);
    EXPECT_EQ(roster->beastCamera->target.get(), &beasts[0]->transform());

    // Start has already made Dino the beast form, yet the first change still yields Dino and not
    // Lemo. The fourth change wraps round from the end of the list to the start.
    const char* expected[] = {"Dino", "Lemo", "Tiger", "Dino"};
    for (const char* name : expected) {
        roster->NextBeast();
        EXPECT_EQ(gm->dinoPlayer->name, name);
        EXPECT_EQ(roster->beastCamera->target->gameObject()->name, name);
    }
    // During a change, or with a beast in play, the beast stays.
    gm->isTransforming = true;
    // Dino was the last one taken, so a call that was not refused would show up as Lemo here and
    // after the next refusal.
    roster->NextBeast();
    EXPECT_EQ(gm->dinoPlayer->name, "Dino");
    gm->isTransforming = false;
    gm->activePlayer = gm->dinoPlayer;
    roster->NextBeast();
    EXPECT_EQ(gm->dinoPlayer->name, "Dino");
}

}  // namespace
