// The panther's movement rules (speed, turn, ground snap, leap, dash), its
// strikes, shots and run gauge, a form change in the middle of a punch or
// leap; the dinosaur's and the tiger's two attacks and their button lock;
// the level switch into the beast or helicopter form.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "PlayerRig.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/kits/minimap/MiniMap.h"
#include "platform/physics/CharacterController.h"
#include "player/DinoController.h"
#include "player/PantherController.h"
#include "player/TigerController.h"
#include "player/dinoMode.h"

using namespace player_test;

namespace {

// A controller with the panther's parameters but only an idle state and no clip events. Nothing
// calls the paw, collider or footstep operations by itself, so the tests decide when each event
// arrives.
const nlohmann::json kPantherController = nlohmann::json::parse(R"({
  "parameters": [ {"name": "Right", "type": "trigger"}, {"name": "Left", "type": "trigger"},
                  {"name": "Attackpaw", "type": "trigger"}, {"name": "Attackk", "type": "trigger"},
                  {"name": "Jump", "type": "trigger"}, {"name": "Walk", "type": "float"},
                  {"name": "Turn", "type": "float"} ],
  "layers": [ { "name": "Base", "weight": 1, "defaultState": "Idle",
                "states": [ {"name": "Idle", "length": 1, "loop": true} ] } ]
})");

// The attack layer starts at weight 0, and its clip lengths of 3.5 and 0.7 s match the times at
// which the controller is expected to lower the layer again. No transition leads out of the attack
// states, so it is the weight, not the state, that ends an attack on screen.
const nlohmann::json kDinoController = nlohmann::json::parse(R"({
  "parameters": [ {"name": "attack1", "type": "trigger"}, {"name": "attack2", "type": "trigger"} ],
  "layers": [
    { "name": "Base", "weight": 1, "defaultState": "Idle", "states": [ {"name": "Idle", "length": 1, "loop": true} ] },
    { "name": "Attack", "weight": 0, "defaultState": "Empty",
      "states": [ {"name": "Empty", "length": 1, "loop": true}, {"name": "attack1", "length": 3.5},
                  {"name": "attack2", "length": 0.7} ],
      "transitions": [
        {"from": "any", "to": "attack1", "conditions": [ {"parameter": "attack1", "mode": "if"} ]},
        {"from": "any", "to": "attack2", "conditions": [ {"parameter": "attack2", "mode": "if"} ]} ] } ]
})");

// Length without the vertical part, so falling and the ground snap do not count as travel.
float Flat(const Vector3& v) { return std::hypot(v.x, v.z); }

// Builds a panther by hand, with every reference its controller uses, on a floor large enough for
// the long runs. Tests set the stick or call an operation, advance the frames and compare
// position, animator parameters and volumes. The closing Frame() of the constructor runs Start, so
// each test begins with a panther that is already set up.
class PantherTest : public PlayerRig {
protected:
    PantherTest() {
        pantherController = AnimatorController::FromJson(kPantherController, "panther", "test");
        GameObject* floor = Make("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->size = {2000, 1, 2000};

        GameObject* go = Make("Lemo");
        go->transform().SetPosition({0, 0.02f, 0});
        body = go->AddComponent<CharacterController>();
        body->center = {0, 1, 0};
        panther = go->AddComponent<game::PantherController>();
        panther->controller = body;
        panther->anim = animator = go->AddComponent<Animator>();
        animator->controller = pantherController.get();
        own = go->AddComponent<AudioSource>();  // the panther's own source: strike sounds
        own->playOnAwake = false;
        panther->myAudio = steps = go->AddComponent<AudioSource>();
        steps->playOnAwake = false;
        panther->jumpAud = clip.get();
        // One clip for each of the footstep operations FR, FL, BR and BL.
        panther->footAudio = {clip.get(), clip.get(), clip.get(), clip.get()};
        panther->punch = panther->punchblade = panther->footattack = clip.get();
        // The three strike volumes are made active on purpose, so that the first test can see
        // Start switch them off. The trails below are made inactive, since the strike events have
        // to show them.
        panther->punchcollider = Make("FrontLeg", go);
        panther->AttackpawCollider = Make("Paw", go);
        panther->Jumpattackcollider = Make("Leap", go);
        panther->attackpawEffect = {Make("PawTrail", go, false)};
        panther->jumpEffect = {Make("LeapTrail", go, false)};
        panther->frontlegtrialeffect = {Make("FrontLegTrail", go, false)};
        panther->frontlegEffect = Make("FrontLegFlash", go, false);
        panther->panthershield = Make("Shield", go);
        // The first muzzle is the left one, at x = -0.5; the firing test relies on that order.
        for (float x : {-0.5f, 0.5f}) {
            GameObject* muzzle = Make("Muzzle", go);
            muzzle->transform().SetLocalPosition({x, 1, 1});
            panther->bullets_spawnPoints.push_back(&muzzle->transform());
        }
        panther->player_Bullet = Template("PantherShot");
        GameObject* canvas = Make("LemoCanvas");
        panther->jumpSprite = Make("LeapButton", canvas)->AddComponent<Button>();
        panther->runslider = Make("RunGauge", canvas)->AddComponent<Image>();
        // A part-filled gauge, so that a full one after Start proves the controller filled it.
        panther->runslider->SetFillAmount(0.2f);
        Frame();  // Start
    }
    // Virtual axes are set through static calls and do not belong to this panther, so a stick left
    // over would move the next test's player.
    ~PantherTest() override {
        Input::SetVirtualAxis("Horizontal", 0);
        Input::SetVirtualAxis("Vertical", 0);
    }
    // The values stay in force over the following frames until they are set again.
    void Stick(float h, float v) {
        Input::SetVirtualAxis("Horizontal", h);
        Input::SetVirtualAxis("Vertical", v);
    }
    Vector3 At() const { return panther->transform()->position(); }
    // Ground speed over `frames` frames.
    float GroundSpeed(int frames) {
        // Adds up the steps of single frames instead of the distance from start to end. A turning
        // panther walks a curve, and the straight line would come out shorter than the path it
        // covered.
        float path = 0;
        for (int i = 0; i < frames; ++i) {
            const Vector3 before = At();
            Frame();
            path += Flat(At() - before);
        }
        return path / (frames * kFrame);
    }

    std::unique_ptr<AnimatorController> pantherController;
    game::PantherController* panther = nullptr;
    CharacterController* body = nullptr;
    Animator* animator = nullptr;
    AudioSource* own = nullptr;
    AudioSource* steps = nullptr;
};

TEST_F(PantherTest, StartSwitchesTheStrikeVolumesOffAndFillsTheRunGauge) {
    EXPECT_FALSE(panther->punchcollider->activeSelf());
    EXPECT_FALSE(panther->AttackpawCollider->activeSelf());
    EXPECT_FALSE(panther->Jumpattackcollider->activeSelf());
    EXPECT_FLOAT_EQ(panther->runslider->fillAmount(), 1);
}

TEST_F(PantherTest, SpeedDependsOnTheTurnAndTheLastFramesForwardInput) {
    struct Row {
        float h, v;
        float speed;  // units per second from the second frame on
    };
    // Moving straight, the speed is V times a factor of 10 forwards or 2 backwards, so the last
    // row gives 0.5 x 2 = 1. While turning the factor is not used: right gives V and left 3 V.
    const Row rows[] = {
        {0, 1, 10},      // straight ahead: V x speed, speed 10 once pushed
        {0.5f, 1, 1},    // turning right: V
        {-0.5f, 1, 3},   // turning left: 3 V
        {0, -1, 2},      // backwards: speed drops to 2
        {0, -0.5f, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "H " << row.h << " V " << row.v);
        panther->transform()->SetPositionAndRotation({0, 0.02f, 0}, {1, 0, 0, 0});
        // A factor far from any valid one stands in for what earlier input left behind. It may act
        // on the first frame only, so the measurement begins after that frame.
        panther->speed = 100;
        Stick(row.h, row.v);
        Frame();  // the first frame still goes at the initial speed factor
        EXPECT_NEAR(GroundSpeed(50), row.speed, row.speed * 0.03f);
        EXPECT_FLOAT_EQ(animator->GetFloat("Walk"), row.v);
        EXPECT_FLOAT_EQ(animator->GetFloat("Turn"), row.h);
    }
}

TEST_F(PantherTest, TurnsFortyDegreesASecondAtFullDeflectionAndWalksWhereItFaces) {
    Stick(1, 0);
    Run(1);
    EXPECT_NEAR(panther->transform()->eulerAngles().y, 40, 0.6f);
    Stick(0, 1);
    // Lets the frame pass in which the input changes from turning to walking, so that only
    // straight walking is measured.
    Frame();
    const Vector3 from = At();
    Run(1);
    const Vector3 way = At() - from;
    // With x as first argument atan2 gives the angle from +z towards +x, the same sense as the
    // yaw, so the direction walked can be compared with the 40 degrees turned.
    EXPECT_NEAR(std::atan2(way.x, way.z) * 180 / 3.14159265f, 40, 1);
}

TEST_F(PantherTest, ForwardInputReleasedHidesTheShieldAndStopsTheRunGaugeDraining) {
    Stick(0, 1);
    panther->panthershield->SetActive(true);  // shown by a boost
    panther->runspeed = true;
    Frame(10);
    EXPECT_TRUE(panther->panthershield->activeSelf());
    // The gauge drains by 0.003 a frame, not by elapsed time: ten frames take it from 1 to 0.97.
    EXPECT_NEAR(panther->runslider->fillAmount(), 1 - 10 * 0.003f, 1e-4f);
    Stick(0, 0);
    Frame();
    EXPECT_FALSE(panther->panthershield->activeSelf());
    EXPECT_FALSE(panther->runspeed);
    // Read after the release frame, so a last drain in that frame does not disturb the refill
    // below, which adds 0.0002 a frame, or 0.002 in ten.
    const float low = panther->runslider->fillAmount();
    Frame(10);
    EXPECT_NEAR(panther->runslider->fillAmount(), low + 10 * 0.0002f, 1e-5f);
}

// The first paw event comes at 0.2 s, so the freeze has to end at 0.7 s. The second punch and its
// event come at 0.4 s and would move the end to 0.9 s if they restarted the timer. The checks at
// 0.65 s and 0.75 s tell the two cases apart.
TEST_F(PantherTest, PunchFreezesEverythingUntilHalfASecondAfterTheFirstPawEvent) {
    Stick(0.5f, 1);
    Frame(3);
    const float walk = animator->GetFloat("Walk"), turn = animator->GetFloat("Turn");
    panther->transform()->SetPosition({0, 3, 0});  // in the air: no fall while frozen
    panther->RightPunch();
    EXPECT_TRUE(panther->isPunching);
    const Vector3 frozen = At();
    const Quaternion facing = panther->transform()->rotation();
    // Reversing the stick means that any movement, turn or animator value still read from the
    // input would show as a change.
    Stick(-1, -1);
    Run(0.2f);
    panther->RightPaw();  // the first punch's paw event
    Run(0.2f);
    panther->LeftPunch();  // a second punch does not extend the freeze
    panther->LeftPaw();
    Run(0.25f);
    EXPECT_TRUE(panther->isPunching);
    // Exact equality is meant: during the freeze the panther is not moved at all, not even by
    // gravity.
    EXPECT_EQ(At(), frozen);
    EXPECT_EQ(panther->transform()->rotation(), facing);
    EXPECT_FLOAT_EQ(animator->GetFloat("Walk"), walk);
    EXPECT_FLOAT_EQ(animator->GetFloat("Turn"), turn);
    Run(0.1f);  // 0.55 s after the first paw event
    EXPECT_FALSE(panther->isPunching);
    Frame();
    EXPECT_LT(At().y, 0.5f);  // free again: the ground snap lands it at once
}

TEST_F(PantherTest, AirborneAndNotLeapingItDropsFiveUnitsInOneFrame) {
    panther->transform()->SetPosition({0, 20, 0});
    Stick(0, 0.5f);
    // Whether it stands on the ground is known only after a move, so the drop starts in the frame
    // after this one.
    Frame();  // the first frame finds it airborne after its move
    const float before = At().y;
    Frame();
    // Five units in each frame, not per second; the tolerance leaves room for the ordinary fall in
    // the same frame.
    EXPECT_NEAR(before - At().y, 5, 0.2f);
}

// At 0.5 s it has covered 10 x 0.5 = 5 units and lost less than one unit of height, where the
// ground snap would take five in a single frame. At 1.05 s the one-second leap has to be over.
TEST_F(PantherTest, LeapPushesForwardForOneSecondWithoutTheGroundSnap) {
    panther->transform()->SetPosition({0, 20, 0});
    panther->Jump();
    EXPECT_TRUE(panther->isJumping);
    // Footsteps leave the same source at pitch 2, so the leap has to set it back for its own
    // sound.
    EXPECT_FLOAT_EQ(steps->pitch, 1);
    EXPECT_TRUE(steps->isPlaying());
    const Vector3 from = At();
    Run(0.5f);
    EXPECT_NEAR(At().z - from.z, 5, 0.25f);   // 10 units a second, V = 0
    EXPECT_GT(At().y, from.y - 1);            // only the gravity field's slow fall
    Run(0.55f);
    EXPECT_FALSE(panther->isJumping);
}

TEST_F(PantherTest, DashLungesTwentyFourUnitsInAFifthOfASecondWhateverTheInput) {
    Stick(0.3f, -1);
    Frame(2);
    const Vector3 from = At();
    panther->DogAttack();
    Run(0.2f);
    EXPECT_FALSE(panther->runattack);
    // 24 units in 0.2 s is 120 units a second. The stick is held backwards, which would give 2
    // units a second, so the distance can only come from the dash.
    EXPECT_NEAR(Flat(At() - from), 24, 1.3f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Walk"), -1);  // written again once the dash is over
}

TEST_F(PantherTest, KeyLShowsTheRunPose) {
    Input::System().InjectKey(KeyCode::L, true);
    Stick(0, 1);
    Frame();
    // Twice the stick's value of 1, which is what Walk would hold without the key.
    EXPECT_FLOAT_EQ(animator->GetFloat("Walk"), 2);
    Input::System().InjectKey(KeyCode::L, false);
}

TEST_F(PantherTest, StrikeEventsSwitchTheirVolumesEffectsAndLeapButton) {
    struct Row {
        const char* on;
        const char* off;
        // Functions instead of pointers, so each object is looked up at the moment of the check.
        std::function<GameObject*()> volume;
        std::function<GameObject*()> trail;
        bool ownSound;  // plays on the panther's own source
    };
    const Row rows[] = {
        {"OnAttackpaw", "OffAttackpaw", [&] { return panther->AttackpawCollider.get(); },
         [&] { return panther->attackpawEffect[0].get(); }, true},
        {"OnBoxCollider", "OffBoxCollider", [&] { return panther->punchcollider.get(); },
         [&] { return panther->frontlegtrialeffect[0].get(); }, true},
        {"OnJumpCollider", "OffJumpCollider", [&] { return panther->Jumpattackcollider.get(); },
         [&] { return panther->jumpEffect[0].get(); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.on);
        // Both sources are put back first: the previous row left the strike sound playing and the
        // step volume lowered.
        own->Stop();
        steps->volume = 1;
        // Called by name, the way a clip event reaches the controller, so the check also covers
        // the registered operation names.
        ASSERT_TRUE(panther->CallOperation(row.on));
        EXPECT_TRUE(row.volume()->activeSelf());
        EXPECT_TRUE(row.trail()->activeSelf());
        EXPECT_FLOAT_EQ(steps->volume, 0.3f);
        EXPECT_EQ(own->isPlaying(), row.ownSound);
        // Only the leap's event locks the leap button; the paw and front-leg strikes leave it
        // usable.
        EXPECT_EQ(panther->jumpSprite->interactable, std::string(row.on) != "OnJumpCollider");
        ASSERT_TRUE(panther->CallOperation(row.off));
        EXPECT_FALSE(row.volume()->activeSelf());
        EXPECT_FALSE(row.trail()->activeSelf());
        EXPECT_TRUE(panther->jumpSprite->interactable);
    }
    // The front-leg flash shows for half a second after its strike.
    EXPECT_TRUE(panther->frontlegEffect->activeSelf());
    // No frame ran during the loop, so the flash is still at the start of its half second; 0.45 s
    // and 0.55 s lie on either side of the end.
    Run(0.45f);
    EXPECT_TRUE(panther->frontlegEffect->activeSelf());
    Run(0.1f);
    EXPECT_FALSE(panther->frontlegEffect->activeSelf());
}

TEST_F(PantherTest, EveryFirePressShootsAPairFromBothMuzzles) {
    // The flag is only stored: a call with false shoots as well, so two calls make four shots.
    for (bool val : {true, false}) {
        panther->FireBullet(val);
        EXPECT_EQ(panther->isFire, val);
    }
    ASSERT_EQ(Clones("PantherShot"), 4);
    int atLeft = 0;
    // Each match adds one to the count. No frame has run since the shots, so they still stand
    // exactly at their muzzles and can be compared without a tolerance.
    for (Transform* t : engine.SceneRoots())
        if (t->gameObject()->name == "PantherShot(Clone)")
            atLeft += t->position() == panther->bullets_spawnPoints[0]->position();
    EXPECT_EQ(atLeft, 2);
}

TEST_F(PantherTest, FootstepsPlayAtDoublePitch) {
    for (const char* foot : {"FR", "FL", "BR", "BL"}) {
        steps->pitch = 1;
        steps->Stop();
        ASSERT_TRUE(panther->CallOperation(foot));
        EXPECT_FLOAT_EQ(steps->pitch, 2) << foot;
        EXPECT_TRUE(steps->isPlaying()) << foot;
    }
    // With two clips left, BR has no entry of its own. The controller has to report this as a
    // missing reference instead of reading past the end of the list.
    panther->footAudio.resize(2);
    EXPECT_THROW(panther->BR(), MissingReference);
}

TEST_F(PantherTest, SwitchedOffMidPunchOrLeapItComesBackFreeWithItsLeapButtonUsable) {
    // Both states normally end through later events or timers, which do not run on an inactive
    // object. The controller therefore has to undo them when it is switched off, or it would come
    // back frozen and with a dead button.
    panther->RightPunch();            // no paw event will come
    panther->Jump();
    panther->OnJumpCollider();        // the leap button locked, the leap volume on
    panther->OnAttackpaw();
    panther->gameObject()->SetActive(false);  // a form change
    // Checked without a frame in between, so the reset must have happened inside SetActive.
    EXPECT_FALSE(panther->isPunching);
    EXPECT_FALSE(panther->isJumping);
    EXPECT_TRUE(panther->jumpSprite->interactable);
    EXPECT_FALSE(panther->Jumpattackcollider->activeSelf());
    EXPECT_FALSE(panther->AttackpawCollider->activeSelf());
    EXPECT_FALSE(panther->jumpEffect[0]->activeSelf());

    panther->gameObject()->SetActive(true);
    Stick(0, 1);
    // Lets the speed factor settle from the new input before the distance is measured.
    Frame(2);
    const Vector3 from = At();
    Frame(10);
    EXPECT_GT(Flat(At() - from), 0.5f);  // it walks again
}

// ---- Dinosaur and tiger -------------------------------------------------------

template <class Controller>
class DinoTest : public PlayerRig {
protected:
    // The same setup serves both controllers, which works because the tiger has the dinosaur's
    // fields. Everything is wired before the closing Frame(), which runs Start. The attack volumes
    // begin inactive, as in the prefabs.
    DinoTest() {
        dinoAnim = AnimatorController::FromJson(kDinoController, "dino", "test");
        GameObject* go = Make("Dino");
        beast = go->AddComponent<Controller>();
        beast->anim = animator = go->AddComponent<Animator>();
        animator->controller = dinoAnim.get();
        beast->myAudio = steps = go->AddComponent<AudioSource>();
        beast->biteaudiosource = bite = go->AddComponent<AudioSource>();
        steps->playOnAwake = bite->playOnAwake = false;
        beast->footAudio = {clip.get(), clip.get()};
        beast->bitesound = clip.get();
        beast->attack1 = Make("Tail", go, false);
        beast->attack2 = Make("Jaws", go, false);
        GameObject* canvas = Make("DinoCanvas");
        for (const char* name : {"Attack1", "Attack2"})
            beast->attackbtn.push_back(Make(name, canvas)->AddComponent<Button>());
        Frame();
    }
    // Locked() and Free() are not opposites: with only one button usable both return false, so
    // each check covers both buttons.
    bool Locked() const { return !beast->attackbtn[0]->interactable && !beast->attackbtn[1]->interactable; }
    bool Free() const { return beast->attackbtn[0]->interactable && beast->attackbtn[1]->interactable; }

    std::unique_ptr<AnimatorController> dinoAnim;
    Controller* beast = nullptr;
    Animator* animator = nullptr;
    AudioSource* steps = nullptr;
    AudioSource* bite = nullptr;
};

using Beasts = ::testing::Types<game::DinoController, game::TigerController>;
// Runs each test below once per controller. The fixture is a template, so its members have to be
// reached through this->.
TYPED_TEST_SUITE(DinoTest, Beasts);

TYPED_TEST(DinoTest, EachAttackRaisesLayerOneAndLocksTheButtonsJustLongerThanItPlays) {
    struct Row {
        const char* starter;
        const char* state;
        float layerBack, unlock;
        bool bites;
    };
    // The lock outlasts the layer by 0.1 s for the long attack and by 0.05 s for the roar-bite,
    // the only one of the two that plays the bite sound. The second attack starts after the first
    // has unlocked.
    for (const Row& row : {Row{"Attack_1", "attack1", 3.5f, 3.6f, false}, Row{"Attack_2_roar", "attack2", 0.7f, 0.75f, true}}) {
        SCOPED_TRACE(row.starter);
        this->bite->Stop();
        const float t0 = Time::time();
        // Runs up to a moment counted from the start of the attack, not for a further span. Time
        // already spent, such as the frame below, is subtracted, so rounding to whole frames does
        // not add up over the checks.
        auto at = [&](float t) { this->Run(t0 + t - Time::time()); };
        ASSERT_TRUE(this->beast->CallOperation(row.starter));
        EXPECT_FLOAT_EQ(this->animator->GetLayerWeight(1), 1);
        EXPECT_TRUE(this->Locked());
        EXPECT_EQ(this->bite->isPlaying(), row.bites);
        this->Frame();
        EXPECT_TRUE(this->animator->IsInState(row.state, 1)) << this->animator->GetCurrentStateName(1);
        at(row.layerBack - 0.02f);
        EXPECT_FLOAT_EQ(this->animator->GetLayerWeight(1), 1);
        EXPECT_TRUE(this->Locked());
        at(row.layerBack + 0.02f);
        EXPECT_FLOAT_EQ(this->animator->GetLayerWeight(1), 0);
        // Both rows have a gap above 0.04 s, so 0.02 s after the layer is lowered the buttons
        // still have 0.08 s or 0.03 s of lock left.
        if (row.unlock - row.layerBack > 0.04f) EXPECT_TRUE(this->Locked());
        // The unlock is narrowed down to 0.015 s on either side: for the roar-bite still locked at
        // 0.735 s and free at 0.765 s.
        at(row.unlock - 0.015f);
        EXPECT_TRUE(this->Locked());
        at(row.unlock + 0.015f);
        EXPECT_TRUE(this->Free());
    }
}

TYPED_TEST(DinoTest, ClipEventsSwitchTheVolumesAndPlayFootsteps) {
    auto& b = *this->beast;
    // These are the clip events that switch the volumes on, not the starters Attack_1 and
    // Attack_2_roar, which raise the layer and lock the buttons.
    for (const char* op : {"Attack1", "Attack2"}) ASSERT_TRUE(b.CallOperation(op));
    EXPECT_TRUE(b.attack1->activeSelf() && b.attack2->activeSelf());
    ASSERT_TRUE(b.CallOperation("Attack1_False"));
    EXPECT_FALSE(b.attack1->activeSelf());
    EXPECT_TRUE(b.attack2->activeSelf());
    ASSERT_TRUE(b.CallOperation("Attack2_False"));
    EXPECT_FALSE(b.attack2->activeSelf());
    for (const char* foot : {"FR", "FL"}) {
        this->steps->Stop();
        ASSERT_TRUE(b.CallOperation(foot));
        EXPECT_TRUE(this->steps->isPlaying()) << foot;
    }
    // A form change in the middle of an attack leaves no volume on.
    b.Attack1();
    b.gameObject()->SetActive(false);
    // The clip's closing event cannot arrive once the object is inactive, so the controller has to
    // switch the volume off itself.
    EXPECT_FALSE(b.attack1->activeSelf());
}

TEST(TigerRegistration, TheTigerIsADinosaurUnderItsOwnNameWithTheSameFieldsAndOperations) {
    const platform::TypeInfo* tiger = platform::Registry::Instance().Find("TigerController");
    const platform::TypeInfo* dino = platform::Registry::Instance().Find("DinoController");
    ASSERT_NE(tiger, nullptr);
    ASSERT_NE(dino, nullptr);
    // The comparison runs one way: the tiger must offer everything the dinosaur has and may have
    // more of its own.
    for (const platform::OpInfo& op : dino->ops) EXPECT_NE(tiger->FindOp(op.name), nullptr) << op.name;
    for (const platform::FieldInfo& field : dino->fields) EXPECT_NE(tiger->FindField(field.name), nullptr) << field.name;
    // Created through the registry, as when a type is made by name, and then checked to be a real
    // subclass and not just a type with equal fields.
    std::unique_ptr<platform::Behaviour> made = tiger->create();
    EXPECT_NE(dynamic_cast<game::DinoController*>(made.get()), nullptr);
}

// ---- The level switch -----------------------------------------------------------------

class DinoModeTest : public PlayerRig {
protected:
    // Gives the game manager a plain object for each form, camera and canvas, so the switch can be
    // checked by names and active flags alone. Only the robot and the main camera start active,
    // the state a level begins from before dinoMode acts.
    DinoModeTest() {
        gm->miniMapView = Make("MiniMap")->AddComponent<MiniMap>();
        // Pairs a pointer to a manager field with the name of its object, so one loop fills them
        // all. The names are compared as std::string, because == on two char pointers would
        // compare addresses.
        for (auto [field, name] : {std::pair{&game::GameManager::robotPlayer, "RobotPlayer"},
                                   {&game::GameManager::dinoPlayer, "Dino"},
                                   {&game::GameManager::Heliplayer, "HelicopterPlayer"},
                                   {&game::GameManager::carPlayer, "CarPlayer"},
                                   {&game::GameManager::mainCamera, "MainCamera"},
                                   {&game::GameManager::dino_Camera, "DinoCamera"},
                                   {&game::GameManager::heliCamera, "HeliCamera"},
                                   {&game::GameManager::car_Camera, "CarCamera"},
                                   {&game::GameManager::car_Canvas, "CarCanvas"}})
            gm->*field = Make(name, nullptr, name == std::string("RobotPlayer") || name == std::string("MainCamera"));
        gm->dino_canvas = Make("DinoCanvas", nullptr, false);
        // The inner call runs first, so "Buttons" is already the canvas's first child when the
        // next line looks it up by index.
        Make("ToRobot", Make("Buttons", gm->dino_canvas.get()));
        Make("Hidden", gm->dino_canvas->transform().GetChild(0)->gameObject());
        gm->heli_canvas = Make("HeliCanvas", nullptr, false);
        GameObject* panel = Make("Panel", Make("Controls", gm->heli_canvas.get()));
        for (const char* name : {"Stick", "Up", "Down", "Hidden"}) Make(name, panel);
        gm->canvas = {Make("RobotCanvas"), Make("Always"), Make("Shared")};
        activePlayer = &gm->activePlayer;
    }
    const platform::Ref<GameObject>* activePlayer = nullptr;
};

TEST_F(DinoModeTest, EachFlagPutsThePlayerInItsFormWhenTheLevelObjectActivates) {
    struct Row {
        bool dino, heli;
        const char* form;  // null: no switch
    };
    // With both flags set the helicopter wins; with neither the robot stays in play.
    const Row rows[] = {{true, false, "Dino"}, {false, true, "HelicopterPlayer"}, {true, true, "HelicopterPlayer"},
                        {false, false, nullptr}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.dino << row.heli);
        // Resets all forms, because the previous row left its own one active. The loop copies
        // references, which still point at the manager's objects.
        for (const auto& form : {gm->robotPlayer, gm->dinoPlayer, gm->Heliplayer}) form->SetActive(false);
        gm->robotPlayer->SetActive(true);
        gm->activePlayer = gm->robotPlayer;
        gm->miniMapView->SetTarget(gm->robotPlayer.get());
        gm->dino_canvas->SetActive(false);
        gm->heli_canvas->SetActive(false);
        // Made inactive so the flags can be set first: the switch happens on activation, and an
        // active object would have acted on the default flags.
        GameObject* level = Make("Level", nullptr, false);
        auto* mode = level->AddComponent<game::dinoMode>();
        mode->dinomode = row.dino;
        mode->helimode = row.heli;
        level->SetActive(true);
        const std::string expected = row.form ? row.form : "RobotPlayer";
        EXPECT_EQ(gm->activePlayer->name, expected);
        EXPECT_EQ(gm->miniMapView->target->name, expected);
        // Exactly the expected form may be active; a switch that forgot to hide the robot would
        // fail here.
        for (const auto& form : {gm->robotPlayer, gm->dinoPlayer, gm->Heliplayer})
            EXPECT_EQ(form->activeSelf(), form->name == expected) << form->name;
        EXPECT_EQ(gm->dino_canvas->activeSelf(), expected == "Dino");
        EXPECT_EQ(gm->heli_canvas->activeSelf(), expected == "HelicopterPlayer");
        // Again each time the level object is activated.
        if (row.form) {
            gm->robotPlayer->SetActive(true);
            gm->activePlayer = gm->robotPlayer;
            // Off and on again repeats the activation on the same component, so the switch cannot
            // be something it does only the first time.
            level->SetActive(false);
            level->SetActive(true);
            EXPECT_EQ(gm->activePlayer->name, expected);
        }
        // Removes this row's level so that its component is not around when the next row sets the
        // forms back.
        platform::Destroy(level);
        Frame();
    }
}

}  // namespace
