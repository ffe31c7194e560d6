// The dragon's walk/fly switch (kit movers, body, button sets, the flying
// enemy each take-off brings), its attack layers, fire on and off and the
// clip projectile; the crocodile's gun and missile rates, its sweep
// cool-down with the overlay, and its flame and charge volumes.
#include <gtest/gtest.h>

#include <memory>

#include "PlayerRig.h"
#include "effects/ShakeObject.h"
#include "platform/input/Input.h"
#include "platform/kits/character/ThirdPersonInput.h"
#include "platform/kits/character/ThirdPersonMotor.h"
#include "platform/kits/helicopter/HelicopterControlPanel.h"
#include "platform/kits/helicopter/HelicopterController.h"
#include "platform/kits/weapons/MissileLauncher.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "player/AnimEvent.h"
#include "player/CrocShootingControls.h"
#include "player/DragonControllerFire.h"
#include "player/DragonFlyController.h"

using namespace player_test;

namespace {

// The tests address layers by number, so the order matters: 0 is Base, 1 is Fly and 2 is
// GroundFire. The last two start at weight 0, so a weight of 1 later can only come from a call
// under test.
const nlohmann::json kDragonController = nlohmann::json::parse(R"({
  "parameters": [ {"name": "Fly", "type": "bool"}, {"name": "fire", "type": "trigger"},
                  {"name": "flyfire", "type": "trigger"}, {"name": "dragonfire", "type": "bool"} ],
  "layers": [
    { "name": "Base", "weight": 1, "defaultState": "Walk", "states": [ {"name": "Walk", "length": 1, "loop": true} ] },
    { "name": "Fly", "weight": 0, "defaultState": "Hover", "states": [ {"name": "Hover", "length": 1, "loop": true} ] },
    { "name": "GroundFire", "weight": 0, "defaultState": "Empty", "states": [ {"name": "Empty", "length": 1, "loop": true} ] } ]
})");

// Builds a dragon by hand, wired with both its walking and its flying parts, and runs one frame so
// each test begins on foot. The tests then call the button handlers directly and read the result
// from the component pointers kept below.
class DragonTest : public PlayerRig {
protected:
    DragonTest() {
        engine.System<PhysicsWorld>().SetGravity({0, -9.81f, 0});
        dragonAnim = AnimatorController::FromJson(kDragonController, "dragon", "test");
        GameObject* floor = Make("Floor");
        // The box is 1 high and centred at -0.5, which puts its top at y = 0.
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->size = {400, 1, 400};

        // Flying enemies come from these spawn points.
        gm->CarSpawnAi = {Make("SkySpawnA"), Make("SkySpawnB")};
        // One enemy for each of the two spawn points. Both entries are the same template, so
        // counting Drone copies gives the right number whichever entry is picked.
        gm->FlyingEnemy = {Template("Drone"), Template("Drone")};

        GameObject* go = Make("Dragon");
        go->transform().SetPosition({0, 0.05f, 0});
        capsule = go->AddComponent<CharacterController>();
        capsule->center = {0, 1, 0};
        body = go->AddComponent<Rigidbody>();
        body->mass = 500;
        walkIn = go->AddComponent<ThirdPersonInput>();
        walkMotor = go->AddComponent<ThirdPersonMotor>();
        flight = go->AddComponent<HelicopterController>();
        panel = go->AddComponent<HelicopterControlPanel>();
        // The panel's buttons act on this flight model; the take-off test presses them to climb.
        panel->controller = flight;
        dragon = go->AddComponent<game::DragonFlyController>();
        // The chained assignment sets the script's field and the fixture's pointer to the same
        // component, so checks read exactly what the script changes.
        dragon->dragonanim = animator = go->AddComponent<Animator>();
        animator->controller = dragonAnim.get();
        dragon->dragonrigidbody = body;
        dragon->vinput = walkIn;
        dragon->vcontroller = walkMotor;
        dragon->helicontroller = flight;
        dragon->helicontrolpanel = panel;
        GameObject* mouth = Make("Mouth", go);
        mouth->transform().SetLocalPosition({0, 2, 2});
        dragon->fire = launcher = mouth->AddComponent<MissileLauncher>();
        launcher->targetSeeking = false;
        // Ten shots a second, which the fire test relies on for its count.
        launcher->fireInterval = 0.1f;
        launcher->projectile = Template("Breath");
        // Loops over the addresses of the three members to fill them in place. Play-on-awake is
        // off, so a source that plays later was started by the call under test.
        for (AudioSource** source : {&roar, &steps, &wings}) {
            *source = go->AddComponent<AudioSource>();
            (*source)->playOnAwake = false;
        }
        dragon->dragonsource = roar;
        dragon->walksource = steps;
        dragon->dragonflysource = wings;
        // One shared clip is enough, since the tests ask which source is playing and not what it
        // plays.
        dragon->dragonroar = dragon->walksound = dragon->dragonfly = clip.get();

        GameObject* canvas = Make("DragonCanvas");
        dragon->flyButton = Make("TakeOff", canvas);
        dragon->flycontrol = {Make("Land", canvas), Make("Lift", canvas)};
        // Ground fire starts hidden while air fire, land and lift start shown. That is the reverse
        // of the walking set, so the first frame has to switch them for the walking checks to
        // pass.
        dragon->groundfire = Make("GroundFire", canvas, false);
        dragon->Flyfire = Make("AirFire", canvas);
        Frame();  // Start: the walking set
    }
    // The axis is set through a static call and not through the rig's engine, so it is put back to
    // keep a later test from walking by itself.
    ~DragonTest() override { Input::SetVirtualAxis("Vertical", 0); }

    // The walking mode, as its pieces say.
    void ExpectWalking() {
        // Both movers are checked as well as the body, because the two modes must not drive the
        // same object at once.
        EXPECT_TRUE(walkIn->enabled() && walkMotor->enabled() && capsule->enabled());
        EXPECT_FALSE(flight->enabled() || panel->enabled());
        // On foot the body is kinematic with rotation frozen, and the motor moves the object; the
        // drag values are the ones that replace the 1 and 4 used in flight.
        EXPECT_TRUE(body->isKinematic);
        EXPECT_EQ(body->constraints, platform::FreezeRotation);
        EXPECT_FLOAT_EQ(body->drag, 0);
        EXPECT_FLOAT_EQ(body->angularDrag, 0.05f);
        EXPECT_FALSE(animator->GetBool("Fly"));
        EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0);
        EXPECT_TRUE(dragon->flyButton->activeSelf() && dragon->groundfire->activeSelf());
        EXPECT_FALSE(dragon->Flyfire->activeSelf());
        for (const auto& control : dragon->flycontrol) EXPECT_FALSE(control->activeSelf());
    }

    // Owned here because the Animator is given only the raw pointer from get().
    std::unique_ptr<AnimatorController> dragonAnim;
    game::DragonFlyController* dragon = nullptr;
    Animator* animator = nullptr;
    Rigidbody* body = nullptr;
    CharacterController* capsule = nullptr;
    ThirdPersonInput* walkIn = nullptr;
    ThirdPersonMotor* walkMotor = nullptr;
    HelicopterController* flight = nullptr;
    HelicopterControlPanel* panel = nullptr;
    MissileLauncher* launcher = nullptr;
    AudioSource *roar = nullptr, *steps = nullptr, *wings = nullptr;
};

// Checks each piece of the switch straight after the call, with no frame in between: a handler
// that put the change off until its next update would fail.
TEST_F(DragonTest, TakeOffHandsTheBodyToTheFlightModelAndLandingGivesItBackToTheMotor) {
    // It starts on foot, its body kinematic: gravity does not fight the motor.
    EXPECT_TRUE(dragon->flyButton->activeSelf());
    EXPECT_TRUE(dragon->groundfire->activeSelf());
    EXPECT_FALSE(dragon->Flyfire->activeSelf());
    EXPECT_TRUE(body->isKinematic);
    Input::SetVirtualAxis("Vertical", 1);
    Run(1);
    EXPECT_GT(dragon->transform()->position().z, 2);
    EXPECT_NEAR(dragon->transform()->position().y, 0.05f, 0.1f);  // walks on the floor, neither sinks nor floats
    Input::SetVirtualAxis("Vertical", 0);

    dragon->FlyingDragon();
    EXPECT_FALSE(walkIn->enabled() || walkMotor->enabled() || capsule->enabled());
    EXPECT_TRUE(flight->enabled() && panel->enabled());
    EXPECT_FALSE(body->isKinematic);
    // Rotation about y stays free, so the dragon can turn in the air but not tip over.
    EXPECT_EQ(body->constraints, platform::FreezeRotationX | platform::FreezeRotationZ);
    EXPECT_FLOAT_EQ(body->drag, 1);
    EXPECT_FLOAT_EQ(body->angularDrag, 4);
    EXPECT_TRUE(animator->GetBool("Fly"));
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1);
    EXPECT_FALSE(dragon->flyButton->activeSelf() || dragon->groundfire->activeSelf());
    EXPECT_TRUE(dragon->Flyfire->activeSelf());
    for (const auto& control : dragon->flycontrol) EXPECT_TRUE(control->activeSelf());
    // The flight model lifts it.
    panel->PressUp();
    Run(1);
    panel->ReleaseUp();
    // From a start at 0.05 it must pass 2 within a second, with gravity pulling on the body that
    // is no longer kinematic.
    EXPECT_GT(dragon->transform()->position().y, 2);

    // Landing is called while the dragon is still above y = 2, so the walking mode must return in
    // full without touching the ground first.
    dragon->WalkDragon();
    ExpectWalking();
}

TEST_F(DragonTest, EveryTakeOffBringsOneFlyingEnemyEvenWithoutLanding) {
    dragon->FlyingDragon();
    EXPECT_EQ(Clones("Drone"), 1);
    // A second take-off with no landing in between still adds an enemy; the landing below adds
    // none.
    dragon->FlyingDragon();
    EXPECT_EQ(Clones("Drone"), 2);
    dragon->WalkDragon();
    EXPECT_EQ(Clones("Drone"), 2);
}

TEST_F(DragonTest, GroundFireLayerDropsAfterOneAndAHalfSecondsAndTheFlyingLayerStays) {
    dragon->GroundAttack();
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(2), 1);
    // The two runs bracket the limit: at 1.45 s the layer is still up, at 1.55 s it must be down.
    Run(1.45f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(2), 1);
    Run(0.1f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(2), 0);

    dragon->GroundAttack_2();
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1);
    // Longer than the 1.5 s after which the ground layer dropped, to show that this attack's layer
    // has no such timer.
    Run(1.6f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1);
}

TEST_F(DragonTest, FireButtonRoarsAndBreathesUntilReleased) {
    dragon->pointdownfire();
    EXPECT_TRUE(roar->isPlaying());
    EXPECT_TRUE(launcher->firing);
    // At one shot per 0.1 s, shots fall due at about 0, 0.1, 0.2 and 0.3 s. Asking for at least
    // three leaves room for frame rounding or a late first shot.
    Run(0.35f);
    const int shots = Clones("Breath");
    EXPECT_GE(shots, 3);
    dragon->pointup();
    EXPECT_FALSE(launcher->firing);
    Run(0.5f);
    // An unchanged count after half a second means nothing more was fired after the release.
    EXPECT_EQ(Clones("Breath"), shots);

    // Added to the same object and sharing its Animator, so its bool lands in the dragonfire
    // parameter of the controller above.
    auto* breath = dragon->gameObject()->AddComponent<game::DragonControllerFire>();
    breath->anim = animator;
    breath->_dragonfire = Make("BreathFlame", dragon->gameObject(), false);
    breath->flyingsound = wings;
    breath->wingsup = clip.get();
    // Turning it on a second time shows that switching off leaves the flame usable.
    for (bool on : {true, false, true}) {
        breath->Dragonfire(on);
        EXPECT_EQ(animator->GetBool("dragonfire"), on);
        EXPECT_EQ(breath->_dragonfire->activeSelf(), on);
    }
    breath->Dragonwingsup();
    EXPECT_TRUE(wings->isPlaying());
    dragon->DragonWalk();
    EXPECT_TRUE(steps->isPlaying());
}

TEST_F(DragonTest, ClipProjectileLeavesAlongTheSpawnPointAtItsSpeedAndNeedsASpawnPoint) {
    auto* events = dragon->gameObject()->AddComponent<game::AnimEvent>();
    GameObject* shot = Template("Fireball");
    shot->AddComponent<SphereCollider>()->isTrigger = true;
    // With no gravity, the velocity compared below is purely what the launch gave it.
    shot->AddComponent<Rigidbody>()->useGravity = false;
    events->bulletParticle = shot;
    events->bulletSpeed = 30;
    events->EnemyShoot();  // no spawn point: nothing
    EXPECT_EQ(Clones("Fireball"), 0);
    GameObject* point = Make("Jaw", dragon->gameObject());
    point->transform().SetLocalPosition({0, 3, 3});
    // A yaw of 90 degrees turns local forward (+z) to world +x, so a speed of 30 must appear as
    // (30, 0, 0). A launch that ignored the spawn point's rotation would give (0, 0, 30).
    point->transform().SetLocalEulerAngles({0, 90, 0});
    events->bulletSpawnPoint = &point->transform();
    events->EnemyShoot();
    GameObject* fired = Clone("Fireball");
    ASSERT_NE(fired, nullptr);
    // Read before another frame runs, so velocity and position are the launch values themselves.
    EXPECT_LT(glm::length(fired->GetComponent<Rigidbody>()->velocity - Vector3(30, 0, 0)), 1e-3f);
    EXPECT_LT(glm::length(fired->transform().position() - point->transform().position()), 1e-4f);
}

// ---- Crocodile --------------------------------------------------------------------

const nlohmann::json kCrocController = nlohmann::json::parse(R"({
  "parameters": [ {"name": "Walk", "type": "float"}, {"name": "Sweep", "type": "trigger"},
                  {"name": "Flame", "type": "trigger"}, {"name": "Charge", "type": "trigger"} ],
  "layers": [ { "name": "Base", "weight": 1, "defaultState": "Idle", "states": [ {"name": "Idle", "length": 1, "loop": true} ] } ]
})");

// Builds a crocodile with two muzzles, its hit volumes, a sweep button with a cool-down overlay,
// and a camera that can shake. There is no floor by default; the falling test adds its own. Guns
// and movement are driven through virtual input, the other attacks by calling their handlers.
class CrocTest : public PlayerRig {
protected:
    CrocTest() {
        crocAnim = AnimatorController::FromJson(kCrocController, "croc", "test");
        GameObject* camera = Make("MainCamera");
        camera->tag = "MainCamera";
        camera->AddComponent<Camera>();
        shaker = camera->AddComponent<game::ShakeObject>();

        GameObject* go = Make("Croc");
        go->AddComponent<CharacterController>()->center = {0, 1, 0};
        box = go->AddComponent<BoxCollider>();
        box->isTrigger = true;  // as on the template: the capsule is the body the world meets
        go->AddComponent<Animator>()->controller = crocAnim.get();
        croc = go->AddComponent<game::CrocShootingControls>();
        croc->player_Bullet = Template("CrocBullet");
        croc->bulletEffect = Template("CrocFlash");
        croc->missile = Template("CrocMissile");
        croc->missileEffect = Template("CrocMissileFlash");
        croc->sweep = Template("CrocSweep");
        croc->flame = Make("Flame", go, false);
        croc->charge = Make("Charge", go, false);
        croc->bullet_shells = {Make("ShellsL", go, false), Make("ShellsR", go, false)};
        // Two muzzles, one on each side, are why every shot count in the gun test is a multiple of
        // two.
        for (float x : {-1.0f, 1.0f}) {
            GameObject* muzzle = Make("Muzzle", go);
            muzzle->transform().SetLocalPosition({x, 1, 2});
            croc->bullets_spawnPoints.push_back(&muzzle->transform());
        }
        GameObject* canvas = Make("CrocCanvas");
        GameObject* sweepButton = Make("Sweep", canvas);
        sweepButton->AddComponent<Button>();
        // The label takes child index 0, which puts the overlay at index 1. Removing or moving it
        // would shift the overlay.
        Make("Label", sweepButton);
        overlay = Make("CoolDown", sweepButton, false)->AddComponent<Image>();  // child 1
        overlay->SetFillAmount(0);
        croc->sweepButton = sweepButton;
        Frame();  // Start takes the mover and the animation from the object
    }
    // Tests that stop early may leave a button or the axis held in the static input state, so all
    // three are released here.
    ~CrocTest() override {
        Input::SetVirtualButton("FireBullets", false);
        Input::SetVirtualButton("FireMissile", false);
        Input::SetVirtualAxis("Vertical", 0);
    }
    bool SweepReady() const { return croc->sweepButton->GetComponent<Button>()->interactable; }

    std::unique_ptr<AnimatorController> crocAnim;
    game::CrocShootingControls* croc = nullptr;
    game::ShakeObject* shaker = nullptr;
    BoxCollider* box = nullptr;
    Image* overlay = nullptr;
};

TEST_F(CrocTest, StartTakesTheMoverAndTheAnimationFromItsObject) {
    EXPECT_EQ(croc->controller.get(), croc->gameObject()->GetComponent<CharacterController>());
    EXPECT_EQ(croc->anim.get(), croc->gameObject()->GetComponent<Animator>());
    Input::SetVirtualAxis("Vertical", 0.5f);
    Run(0.5f);
    EXPECT_NEAR(croc->transform()->position().z, 25, 1);  // 0.5 x speed 100 for 0.5 s
    // The animation receives the speed and not the raw axis: 0.5 x 100 = 50.
    EXPECT_FLOAT_EQ(croc->anim->GetFloat("Walk"), 50);
}

TEST_F(CrocTest, OffTheGroundItFallsFasterAndFasterAndLandsOnTheFloor) {
    GameObject* floor = Make("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size = {100, 1, 100};
    // Moved after the fixture's first frame, so the fall starts here from rest at a height of 20.
    croc->transform()->SetPosition({0, 20, 0});
    Input::SetVirtualAxis("Vertical", 0.01f);  // a nudge, so each frame moves
    Run(1);
    EXPECT_NEAR(croc->transform()->position().y, 20 - 5, 0.3f);  // half of gravity x 1 s squared
    // At a gravity of about 10, a fall of 20 takes roughly 2 s, so 4 s in total leaves time to
    // settle on the floor's top at y = 0.
    Run(3);
    EXPECT_NEAR(croc->transform()->position().y, 0, 0.15f);
    EXPECT_TRUE(croc->controller->isGrounded());
}

TEST_F(CrocTest, HeldGunsAndMissilesFireAPairEveryTwoRates) {
    // One weapon per row: the virtual button, the shot and flash templates to count, the seconds
    // to hold, and the pairs expected in that time.
    struct Row {
        const char* button;
        const char* shot;
        const char* flash;
        float hold;
        int pairs;
    };
    // Three gun pairs in 1 s, the first at once, mean a gap between a third and half a second. Two
    // missile pairs in 1.2 s mean a gap of more than 0.6 s.
    const Row rows[] = {{"FireBullets", "CrocBullet", "CrocFlash", 1.0f, 3},
                        {"FireMissile", "CrocMissile", "CrocMissileFlash", 1.2f, 2}};
    Run(1);  // the clock past the first threshold
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        Input::SetVirtualButton(row.button, true);
        Frame();  // the first pair at once, each shot with its flash
        EXPECT_EQ(Clones(row.shot), 2);
        EXPECT_EQ(Clones(row.flash), 2);
        // One frame of the hold has already run above, so it is taken off to keep the total at
        // row.hold.
        Run(row.hold - kFrame);
        Input::SetVirtualButton(row.button, false);
        EXPECT_EQ(Clones(row.shot), 2 * row.pairs);
    }
    // The flashes go after a second; the shots are the projectiles' own.
    Run(1.1f);
    EXPECT_EQ(Clones("CrocFlash"), 0);
    EXPECT_EQ(Clones("CrocMissileFlash"), 0);
    // Three pairs of two bullets remain, which shows that the weapon removes its flashes but
    // leaves its shots alone.
    EXPECT_EQ(Clones("CrocBullet"), 6);
}

TEST_F(CrocTest, GunShellsShowWhileTheButtonIsHeldAndTheCameraShakes) {
    // Lets the clock pass the first firing threshold, so the single frame below is enough to fire.
    Run(0.5f);
    Input::SetVirtualButton("FireBullets", true);
    Frame();
    EXPECT_TRUE(croc->bullet_shells[0]->activeSelf() && croc->bullet_shells[1]->activeSelf());
    EXPECT_GT(shaker->shakeTimer, 0);
    EXPECT_FLOAT_EQ(shaker->shakeAmount, 0.1f);
    Input::SetVirtualButton("FireBullets", false);
    Frame();
    // One frame after the release both shells must be hidden; they follow the button and have no
    // timer of their own.
    EXPECT_FALSE(croc->bullet_shells[0]->activeSelf() || croc->bullet_shells[1]->activeSelf());
}

TEST_F(CrocTest, SweepLocksItsButtonForTenSecondsWhileTheOverlayFills) {
    croc->Sweep();
    EXPECT_TRUE(croc->sweeptimer);
    EXPECT_FALSE(SweepReady());
    EXPECT_TRUE(overlay->gameObject()->activeSelf());
    EXPECT_EQ(Clones("CrocSweep"), 1);
    Run(5);
    // The fill is the elapsed share of the lock: 5 s of 10 gives 0.5.
    EXPECT_NEAR(overlay->fillAmount(), 0.5f, 0.01f);
    EXPECT_FALSE(SweepReady());
    EXPECT_EQ(Clones("CrocSweep"), 0);  // the sweep effect goes after 4 s
    // This reaches 9.9 s, still locked; the next run passes the limit at 10.05 s.
    Run(4.9f);
    EXPECT_FALSE(SweepReady());
    Run(0.15f);
    EXPECT_TRUE(SweepReady());
    EXPECT_FALSE(croc->sweeptimer);
    EXPECT_FALSE(overlay->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(overlay->fillAmount(), 0);
    // Flame and charge are never locked.
    croc->Flame();
    croc->Charge();
    // Using the other two attacks must not lock the sweep button either.
    EXPECT_TRUE(SweepReady());
}

// The flame appears 1.5 s after the press and stays for 1.25 s, ending at 2.75 s. The runs sample
// around both edges: off at 1.45, on at 1.55 and 2.70, off at 2.85.
TEST_F(CrocTest, FlameAndChargeVolumesLastOneAndAQuarterSecondsAndTheChargeTakesTheBodyOff) {
    croc->Flame();
    Run(1.45f);
    EXPECT_FALSE(croc->flame->activeSelf());
    Run(0.1f);  // 1.55 s
    EXPECT_TRUE(croc->flame->activeSelf());
    Run(1.15f);
    EXPECT_TRUE(croc->flame->activeSelf());
    Run(0.15f);
    EXPECT_FALSE(croc->flame->activeSelf());

    croc->Charge();
    // The box goes off with the press itself, before the charge volume shows.
    EXPECT_FALSE(box->enabled());
    Run(0.5f);
    EXPECT_FALSE(box->enabled());  // until the clip's charge event and its end
    // Called by hand because the test's controller has no clip events. Its 1.25 s count starts
    // here and not at the press, so 1.3 s later the volume is hidden and the box is back on.
    croc->ChargeDamage();
    EXPECT_TRUE(croc->charge->activeSelf());
    Run(1.3f);
    EXPECT_FALSE(croc->charge->activeSelf());
    EXPECT_TRUE(box->enabled());
}

TEST_F(CrocTest, ASweepEndsARunningFlameAndChargeOneSecondAfterItsPress) {
    croc->Charge();
    croc->ChargeDamage();
    // Shown directly, because Flame() would bring it up only after 1.5 s, later than the moment
    // the sweep ends it.
    croc->flame->SetActive(true);
    croc->Sweep();
    Run(0.95f);
    EXPECT_TRUE(croc->charge->activeSelf() && croc->flame->activeSelf());
    EXPECT_FALSE(box->enabled());
    // This reaches 1.05 s, before the charge's own 1.25 s are over, so it must be the sweep that
    // ended it and gave the box back.
    Run(0.1f);
    EXPECT_FALSE(croc->charge->activeSelf() || croc->flame->activeSelf());
    EXPECT_TRUE(box->enabled());
}

}  // namespace
