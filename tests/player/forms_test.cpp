// The car form's guns, boost and wreck; skins by the saved robot index; the
// landing intro; weapon cycling; the fall stop; the small form helpers.
#include <gtest/gtest.h>

#include "PlayerRig.h"
#include "level/SavedKeys.h"
#include "platform/kits/analytics/Analytics.h"
#include "platform/kits/vehicle/CarCamera.h"
#include "platform/kits/vehicle/GasPedal.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Slider.h"
#include "player/CustomStickEffect.h"
#include "player/HieghtRotation.h"
#include "player/PlayerCarController.h"
#include "player/PlayerFall.h"
#include "player/PlayerHealhSlider.h"
#include "player/RobotToCarTransformationHandler.h"
#include "player/Robot_Landing.h"
#include "player/TireRotation.h"
#include "player/TransformationTexturing.h"
#include "player/noscontroller.h"
#include "player/weaponswitch.h"

using namespace player_test;

namespace {

class FormsTest : public PlayerRig {};

// Fires once by name and once directly, then uses time steps on both sides of one second to pin
// down how long the flashes live.
TEST_F(FormsTest, EachFirePressShootsTwoBulletsAndTwoFlashesThatLastOneSecond) {
    GameObject* car = Make("CarPlayer");
    auto* guns = car->AddComponent<game::PlayerCarController>();
    guns->player_Bullet = Template("CarBullet");
    guns->bulletEffect = Template("MuzzleFlash");
    guns->deadPlayer = Template("CarWreck");
    GameObject* left = Make("MuzzleL", car);
    GameObject* right = Make("MuzzleR", car);
    // The offsets are off-centre and the car is moved and turned, so local and world positions
    // differ. With the car at x = 10 and turned 90 degrees, the left muzzle at (-1, 1, 2) stands
    // at about (12, 1, 1) in the world.
    left->transform().SetLocalPosition({-1, 1, 2});
    right->transform().SetLocalPosition({1, 1, 2});
    guns->bullets_spawnPoints = {&left->transform(), &right->transform()};
    car->transform().SetPositionAndRotation({10, 0, 0}, math::Euler(0, 90, 0));
    Frame();

    // The result is asserted so that the counts below are read only once the call by name has gone
    // through.
    ASSERT_TRUE(guns->CallOperation("FireBullet", Value{true}));
    EXPECT_EQ(Clones("CarBullet"), 2);
    EXPECT_EQ(Clones("MuzzleFlash"), 2);
    std::vector<Vector3> at;
    // Only scene roots are searched, so a bullet parented to the car or a muzzle would not be
    // found. The checks below also rely on the roots being listed in spawn order, left muzzle
    // first.
    for (Transform* t : engine.SceneRoots())
        if (t->gameObject()->name == "CarBullet(Clone)") at.push_back(t->position());
    // This has to stop the test when the count is wrong, because at[0] and at[1] are indexed next.
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(glm::distance(at[0], left->transform().position()), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(at[1], right->transform().position()), 0, 1e-4f);

    // Passing false fires just the same. No frame has run since the first shot, so the totals
    // simply double from 2 to 4.
    guns->FireBullet(false);
    EXPECT_EQ(Clones("CarBullet"), 4);
    // 0.95 and then 0.1 more makes 1.05 seconds, so the two checks close in on the one second
    // lifetime. Both shots were fired at the same moment, so all four flashes run out together.
    Run(0.95f);
    EXPECT_EQ(Clones("MuzzleFlash"), 4);
    Run(0.1f);
    EXPECT_EQ(Clones("MuzzleFlash"), 0);
    EXPECT_EQ(Clones("CarBullet"), 4);  // bullets end by their own component

    // Health used up: one wreck where the car stood, and the car is gone.
    gm->playerHealth = -5;
    // Three frames rather than one, so that a wreck spawned on each frame would show up as a count
    // above 1.
    Frame(3);
    EXPECT_EQ(Clones("CarWreck"), 1);
    EXPECT_EQ(Clone("CarWreck")->transform().position(), Vector3(10, 0, 0));
    EXPECT_EQ(engine.FindByPath("/CarPlayer"), nullptr);
}

// No frame runs in this test, so everything checked must happen inside mouseDown, mouseUp or the
// switching off itself.
TEST_F(FormsTest, BoostWidensTheViewPressesTheGasAndShowsItsEffectsWhileHeld) {
    GameObject* boostObject = Make("Boost");
    auto* boost = boostObject->AddComponent<game::noscontroller>();
    auto* camera = Make("ChaseCam")->AddComponent<CarCamera>();
    auto* gas = Make("Gas")->AddComponent<GasPedal>();
    boost->_chaseCam = camera->gameObject();
    boost->_gas = gas->gameObject();
    // The effects start inactive, so the checks after mouseDown can pass only if the press turned
    // them on.
    boost->_nos = Make("Flame", nullptr, false);
    boost->_windeffect = Make("Wind", nullptr, false);
    boost->_trails = {Make("TrailL", nullptr, false), Make("TrailR", nullptr, false)};
    // The shared instance must already be set when AddComponent returns.
    EXPECT_EQ(game::noscontroller::instance.get(), boost);

    boost->mouseDown();
    EXPECT_FLOAT_EQ(camera->minFov, 85);
    EXPECT_FLOAT_EQ(camera->maxFov, 100);
    EXPECT_TRUE(gas->isPressed());
    for (const auto& fx : {boost->_nos, boost->_windeffect, boost->_trails[0], boost->_trails[1]})
        EXPECT_TRUE(fx->activeSelf()) << fx->name;

    // Release has to undo the whole press: the view range goes from 85-100 to 50-70, the pedal
    // comes up and all four effects go off.
    boost->mouseUp();
    EXPECT_FLOAT_EQ(camera->minFov, 50);
    EXPECT_FLOAT_EQ(camera->maxFov, 70);
    EXPECT_FALSE(gas->isPressed());
    for (const auto& fx : {boost->_nos, boost->_windeffect, boost->_trails[0], boost->_trails[1]})
        EXPECT_FALSE(fx->activeSelf()) << fx->name;

    // Switched off while held: flame out, view back, pedal up; wind and trails stay.
    boost->mouseDown();
    // The flame, wind and trails are not children of this object, so deactivating it does not
    // reach them by itself. The flame goes out only because the component reacts to being switched
    // off without a mouseUp.
    boostObject->SetActive(false);
    EXPECT_FALSE(boost->_nos->activeSelf());
    EXPECT_FLOAT_EQ(camera->minFov, 50);
    EXPECT_FLOAT_EQ(camera->maxFov, 70);
    EXPECT_FALSE(gas->isPressed());
    EXPECT_TRUE(boost->_windeffect->activeSelf());
    EXPECT_TRUE(boost->_trails[1]->activeSelf());
}

// Runs the same setup twice. Index 2 fits every list, while index 5 fits only the six-entry car
// list, which shows that each list's length is checked separately.
TEST_F(FormsTest, SkinsFollowTheSavedRobotIndexAndAShortListIsSkippedWithOneLine) {
    // Owns the materials for both passes, while the component's lists are filled with plain
    // pointers. Each material has its own heap allocation, so those pointers stay valid as this
    // vector grows.
    std::vector<std::unique_ptr<Material>> owned;
    // Names each material by prefix and position, so "DinoB2" tells both which list it came from
    // and which entry was picked.
    auto list = [&](const std::string& prefix, int n) {
        game::TransformationTexturing::Materials out;
        for (int i = 0; i < n; ++i) {
            owned.push_back(std::make_unique<Material>(prefix + std::to_string(i)));
            out.push_back(owned.back().get());
        }
        return out;
    };
    // Setting each slot to null fixes the slot count and gives a known starting look, so a
    // renderer that was skipped still reads null.
    auto renderer = [&](const std::string& name, int slots) {
        auto* r = Make(name)->AddComponent<MeshRenderer>();
        for (int i = 0; i < slots; ++i) r->SetSharedMaterial(i, nullptr);
        return r;
    };
    for (int index : {2, 5}) {
        SCOPED_TRACE(index);
        // The second pass reuses the same object names and counts log lines, so leftovers of the
        // first pass would spoil both.
        engine.ClearScene();
        engine.log().Clear();
        // Saved before the component exists, so the index is in place whenever the component reads
        // it.
        Prefs::SetInt(game::keys::VehicleIndex, index);
        auto* skins = Make("Skins")->AddComponent<game::TransformationTexturing>();
        MeshRenderer* torso = renderer("Torso", 1);
        MeshRenderer* arm = renderer("Arm", 1);
        MeshRenderer* carBody = renderer("CarBody", 1);
        MeshRenderer* heli = renderer("Heli", 1);
        // The slot counts matter: the dino takes one material from each of its two lists, and
        // DinoChange takes those two plus the metal one in its third slot.
        MeshRenderer* dino = renderer("Dino", 2);
        MeshRenderer* metal = renderer("Metal", 1);
        MeshRenderer* change = renderer("DinoChange", 3);
        skins->_RobotBody = {torso->gameObject(), arm->gameObject()};
        skins->_RobotBodyMat = list("Robot", 4);
        skins->_FerrariBody = {carBody->gameObject()};
        skins->_FerrariMat = list("Car", 6);  // reaches index 5
        skins->HeliBody = {heli->gameObject()};
        skins->_HeliBodyMat = list("Heli", 4);
        skins->DinoBody = {dino->gameObject()};
        skins->DinoMetalBody = {metal->gameObject()};
        skins->DinoTransformBody = change->gameObject();
        skins->_DinoBodyMat = list("DinoA", 4);
        skins->_DinoBodyMat_2 = list("DinoB", 4);
        skins->_DinoMetalBodyMat = list("Metal", 4);
        // The skins are applied during this frame, so all the lists and renderers above must be
        // filled in by now.
        Frame();

        EXPECT_EQ(skins->vIndex, index);
        const std::string i = std::to_string(index);
        EXPECT_EQ(carBody->sharedMaterial()->name, "Car" + i);
        if (index == 2) {
            EXPECT_EQ(torso->sharedMaterial()->name, "Robot2");
            EXPECT_EQ(arm->sharedMaterial()->name, "Robot2");
            EXPECT_EQ(heli->sharedMaterial()->name, "Heli2");
            EXPECT_EQ(dino->sharedMaterials[0]->name, "DinoA2");
            EXPECT_EQ(dino->sharedMaterials[1]->name, "DinoB2");
            EXPECT_EQ(metal->sharedMaterial()->name, "Metal2");
            EXPECT_EQ(change->sharedMaterials[0]->name, "DinoA2");
            EXPECT_EQ(change->sharedMaterials[1]->name, "DinoB2");
            EXPECT_EQ(change->sharedMaterials[2]->name, "Metal2");
            EXPECT_EQ(engine.log().Count("VehicleIndex"), 0u);
        } else {
            // Past the end of the four-entry lists: those renderers keep their look.
            EXPECT_EQ(torso->sharedMaterial(), nullptr);
            EXPECT_EQ(dino->sharedMaterials[0].get(), nullptr);
            // The short lists share a single log line that gives the index and names them.
            // _RobotBodyMat with four entries is named, and _FerrariMat with six is not.
            EXPECT_EQ(engine.log().Count("VehicleIndex 5"), 1u);
            EXPECT_EQ(engine.log().Count("_RobotBodyMat"), 1u);
            EXPECT_EQ(engine.log().Count("_FerrariMat"), 0u);
        }
    }
}

// Covers two stages: the trigger that sets "land" on the animator, then the landingsuccess
// operation that swaps the model for the playable robot.
TEST_F(FormsTest, TheLandingModelLandsOnTheDefaultLayerAndHandsOverToThePlayableRobot) {
    GameObject* model = Make("LandingRobot");
    Animator* landingAnim = model->AddComponent<Animator>();
    landingAnim->controller = robotController.get();
    auto* landing = model->AddComponent<game::Robot_Landing>();
    for (int i = 0; i < 4; ++i) Make("Part" + std::to_string(i), model);
    // The fourth child marks where the impact goes, so at least four children are needed. With the
    // model at (20, 30, 5) turned 45 degrees, this offset puts it at about x = 23.54 and z = 7.12.
    model->transform().GetChild(3)->SetLocalPosition({1, -2, 4});
    model->transform().SetPositionAndRotation({20, 30, 5}, math::Euler(0, 45, 0));
    landing->player = Template("RobotPlayer");
    landing->effect = Template("GroundImpact");
    Frame();
    // The test never assigns anim, so the component must have found the Animator on its own
    // object.
    EXPECT_EQ(landing->anim.get(), landingAnim);

    GameObject* trigger = Make("Sensor");
    trigger->layer = 2;
    // The handler is called directly, so no physics step is needed and where the two objects stand
    // does not matter. Only the layer tells the sensor from the street.
    landing->OnTriggerEnter(*trigger->AddComponent<BoxCollider>());
    EXPECT_FALSE(landingAnim->GetBool("land"));
    GameObject* ground = Make("Street");
    landing->OnTriggerEnter(*ground->AddComponent<BoxCollider>());
    EXPECT_TRUE(landingAnim->GetBool("land"));

    // Read before the handover, so the expected point does not depend on what that does to the
    // model.
    const Vector3 point = model->transform().GetChild(3)->position();
    ASSERT_TRUE(landing->CallOperation("landingsuccess"));
    GameObject* impact = Clone("GroundImpact");
    ASSERT_NE(impact, nullptr);
    // Only x and z follow the child. The height is fixed at -0.02, although the child itself is at
    // y = 28.
    EXPECT_NEAR(glm::distance(impact->transform().position(), Vector3(point.x, -0.02f, point.z)), 0, 1e-4f);
    EXPECT_NEAR(impact->transform().eulerAngles().x, 90, 1e-3f);
    GameObject* robot = Clone("RobotPlayer");
    ASSERT_NE(robot, nullptr);
    // The robot appears at the model's own position, height included, and not at the impact point.
    EXPECT_NEAR(glm::distance(robot->transform().position(), Vector3(20, 30, 5)), 0, 1e-4f);
    EXPECT_FALSE(model->activeSelf());
    // By 1.6 seconds the impact effect must have ended, while the robot stays in the scene.
    Run(1.6f);
    EXPECT_EQ(Clones("GroundImpact"), 0);
    EXPECT_EQ(Clones("RobotPlayer"), 1);
}

// With 14 children, 14 - 11 = 3 take part, so the choice runs over indices 0 to 2 and then wraps.
TEST_F(FormsTest, WeaponCyclingSkipsTheLastElevenChildren) {
    GameObject* holder = Make("Weapons");
    for (int i = 0; i < 14; ++i) Make("Weapon" + std::to_string(i), holder);
    auto* weapons = holder->AddComponent<game::weaponswitch>();
    Frame();
    // Gives the index of the active child, or -1 unless exactly one is active, so a switch that
    // leaves the old weapon on fails too.
    auto activeIndex = [&] {
        int found = -1, count = 0;
        for (int i = 0; i < 14; ++i)
            if (holder->transform().GetChild(i)->gameObject()->activeSelf()) found = i, ++count;
        return count == 1 ? found : -1;
    };
    EXPECT_EQ(activeIndex(), 0);
    std::vector<int> seen;
    for (int press = 0; press < 4; ++press) {
        ASSERT_TRUE(weapons->CallOperation("SwitchWeapon"));
        // The call raises tru and the next frame clears it, so the active child is read after that
        // frame.
        EXPECT_TRUE(weapons->tru);
        Frame();
        EXPECT_FALSE(weapons->tru);
        seen.push_back(activeIndex());
    }
    // Index 0 was active at the start. Four presses give 1, then 2, then back to 0, then 1, so the
    // wrap is crossed once.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
}

TEST_F(FormsTest, FallingOutOfTheWorldFreezesEveryFrameAndShowsTheDefeatOnce) {
    engine.System<Analytics>();
    GameObject* uiObject = engine.CreateDetached("UIManager");
    auto* ui = uiObject->AddComponent<game::UIManager>();
    ui->LoseDialouge = engine.CreateDetached("LoseDialog");
    ui->LoseDialouge->SetActive(false);
    // The shared instance is pointed at this test's own UI by hand, before any frame in which the
    // fall could look for it.
    game::UIManager::instance = ui;
    gm->levelfailedsound = engine.CreateDetached("FailedSound");

    GameObject* robot = Make("RobotPlayer");
    robot->AddComponent<game::PlayerFall>();
    // The limit lies between -39 and -41. Two frames at -39 must leave time running.
    robot->transform().SetPosition({0, -39, 0});
    Frame(2);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);

    robot->transform().SetPosition({0, -41, 0});
    Frame();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(ui->LoseDialouge->activeSelf());

    // Resumed while still down there: frozen again, but no second dialog.
    ui->LoseDialouge->SetActive(false);
    // Time is resumed by hand to show that the freeze is repeated on each frame, while the dialog
    // closed above stays closed.
    Time::SetTimeScale(1);
    Frame();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    EXPECT_FALSE(ui->LoseDialouge->activeSelf());
    // The time scale is static, so it is put back to keep the freeze from outlasting this test.
    // The checks above are EXPECTs, so this line is reached even when one of them fails.
    Time::SetTimeScale(1);
}

// Four independent checks share one scene, and the objects of earlier parts keep updating during
// the later frames.
TEST_F(FormsTest, SmallFormHelpers) {
    // Air pose above height 11, every frame.
    GameObject* flyer = Make("Flyer");
    Animator* air = flyer->AddComponent<Animator>();
    air->controller = robotController.get();
    // Starts disabled, so that finding it enabled at the end shows the helper switched it on.
    air->SetEnabled(false);
    flyer->AddComponent<game::HieghtRotation>()->anim = air;
    // Exactly 11 must not trigger, so the comparison is strict.
    flyer->transform().SetPosition({0, 11, 0});
    Frame(2);
    EXPECT_EQ(engine.log().Count("EnterIn"), 0u);
    flyer->transform().SetPosition({0, 11.5f, 0});
    Frame(3);
    // Three frames give three lines. The flyer stays at 11.5 and goes on logging in later frames,
    // so this count must be read here.
    EXPECT_EQ(engine.log().Count("EnterIn"), 3u);
    EXPECT_TRUE(air->enabled());

    // Robot parts hidden during the car change.
    GameObject* change = Make("CarChange");
    auto* parts = change->AddComponent<game::RobotToCarTransformationHandler>();
    parts->robotBody1 = Make("Body1", change);
    parts->robotBody2 = Make("Body2", change);
    parts->DisableRobot();
    EXPECT_FALSE(parts->robotBody1->activeSelf() || parts->robotBody2->activeSelf());
    parts->EnableRobot();
    EXPECT_TRUE(parts->robotBody1->activeSelf() && parts->robotBody2->activeSelf());

    // The health slider.
    auto* slider = Make("HealthSlider")->AddComponent<Slider>();
    // Set first so that both 80 and 35 fall inside the slider's range.
    slider->maxValue = 100;
    auto* health = slider->gameObject()->AddComponent<game::PlayerHealhSlider>();
    health->healthSlider = slider;
    health->healthValue = 80;
    Frame();
    EXPECT_FLOAT_EQ(slider->value(), 80);
    // The starting value reaches the slider through a frame, but SetHealth must update it at once.
    health->SetHealth(35);
    EXPECT_FLOAT_EQ(slider->value(), 35);

    // A wheel's turn copied.
    GameObject* tire = Make("Tire");
    tire->transform().SetRotation(math::Euler(30, 10, 0));
    GameObject* hub = Make("Hub");
    hub->AddComponent<game::TireRotation>()->tire = tire;
    Frame();
    // The dot product of two unit quaternions is 1 when they are equal, which avoids comparing
    // four components one by one.
    EXPECT_NEAR(glm::dot(hub->transform().rotation(), tire->transform().rotation()), 1, 1e-5f);
}

// The near player carries a box and a sphere, so the expected damage depends on counting colliders
// and not objects.
TEST_F(FormsTest, TheStickyHazardHurtsEveryPlayerColliderInRangeAndShowsForTwoSeconds) {
    GameObject* hazard = Make("Sticky");
    auto* stick = hazard->AddComponent<game::CustomStickEffect>();
    stick->_stickeffect = Make("Goo", hazard, false);
    GameObject* player = Make("RobotPlayer");
    player->tag = "Player";
    player->transform().SetPosition({10, 0, 0});
    player->AddComponent<BoxCollider>();
    player->AddComponent<SphereCollider>();
    // Kinematic, so gravity does not move the player out of place while the frames run.
    player->AddComponent<Rigidbody>()->isKinematic = true;
    GameObject* far = Make("FarPlayerPart");
    far->tag = "Player";
    // Same tag as the near player, so only its distance can keep it from being hurt.
    far->transform().SetPosition({31, 0, 0});
    far->AddComponent<BoxCollider>();
    Frame(3);

    ASSERT_TRUE(stick->CallOperation("Stickeffect"));
    EXPECT_FLOAT_EQ(gm->playerHealth, 96);
    EXPECT_TRUE(stick->_stickeffect->activeSelf());
    // 1.95 and then 0.1 more makes 2.05 seconds, one check on each side of the two second limit.
    Run(1.95f);
    EXPECT_TRUE(stick->_stickeffect->activeSelf());
    Run(0.1f);
    EXPECT_FALSE(stick->_stickeffect->activeSelf());
}

}  // namespace
