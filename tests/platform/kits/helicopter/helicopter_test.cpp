// The helicopter: hover, climb, yaw, forward flight, engine and switches,
// the control panel's buttons and the chase camera.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/kits/helicopter/HelicopterCamera.h"
#include "platform/kits/helicopter/HelicopterControlPanel.h"
#include "platform/kits/helicopter/HelicopterController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"

using namespace platform;

namespace {

// Sets up a craft hovering 20 units above flat ground, with a separate model child and a canvas
// holding the control panel and its two buttons. Input takes two routes: Stick sets axes for
// turning and forward flight, while Hold works the buttons, which reach the controller through the
// panel. The constructor runs no frames, so all references are wired before the first update.
class HelicopterTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;
    static constexpr float kStartAltitude = 20.0f;

    HelicopterTest() {
        engine.log().SetEchoEnabled(false);
        GameObject* ground = engine.CreateGameObject("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {400, 1, 400};

        heli = engine.CreateGameObject("Heli");
        heli->transform().SetPosition({0, kStartAltitude, 0});
        heli->AddComponent<BoxCollider>()->size = {2, 1.5f, 5};
        body = heli->AddComponent<Rigidbody>();
        body->mass = 800;
        // The body can turn only about the vertical axis. Banking and pitching are shown on the
        // model child, so tests read tilt from the model and yaw from the craft.
        body->constraints = FreezeRotationX | FreezeRotationZ;
        model = engine.CreateGameObject("Model");
        model->transform().SetParent(&heli->transform(), false);
        flight = heli->AddComponent<HelicopterController>();
        flight->model = &model->transform();

        canvas = engine.CreateGameObject("HeliCanvas");
        panel = canvas->AddComponent<HelicopterControlPanel>();
        panel->controller = flight;
        GameObject* up = engine.CreateGameObject("Up");
        up->transform().SetParent(&canvas->transform(), false);
        upButton = up->AddComponent<Button>();
        GameObject* down = engine.CreateGameObject("Down");
        down->transform().SetParent(&canvas->transform(), false);
        downButton = down->AddComponent<Button>();
        panel->upButton = upButton;
        panel->downButton = downButton;
    }

    void Run(float seconds) { engine.RunSeconds(seconds, kFrame); }
    void Stick(float h, float v) {
        engine.System<InputSystem>().SetVirtualAxis("Horizontal", h);
        engine.System<InputSystem>().SetVirtualAxis("Vertical", v);
    }
    // A finger on an on-screen button, as the event system delivers it.
    static void Hold(Button* b, bool down) {
        // Calls the button's handlers directly, so neither a pointer position nor a raycast is
        // involved.
        PointerEventData e;
        if (down) b->OnPointerDown(e);
        else b->OnPointerUp(e);
    }
    float altitude() const { return heli->transform().position().y; }
    float yaw() const { return heli->transform().eulerAngles().y; }
    // Leaves out the vertical part, so climbing or falling does not count as drift.
    Vector3 flatVelocity() const { return {body->velocity.x, 0, body->velocity.z}; }

    Engine engine;
    GameObject* heli;
    GameObject* model;
    GameObject* canvas;
    Rigidbody* body;
    HelicopterController* flight;
    HelicopterControlPanel* panel;
    Button* upButton;
    Button* downButton;
};

// Gravity acts throughout, so staying within 0.1 for five seconds means that the controller keeps
// balancing it.
TEST_F(HelicopterTest, HoversInPlaceWithNoInput) {
    Run(5.0f);
    EXPECT_NEAR(altitude(), kStartAltitude, 0.1f);
    EXPECT_NEAR(glm::length(flatVelocity()), 0.0f, 0.01f);
    EXPECT_NEAR(yaw(), 0.0f, 0.1f);
}

TEST_F(HelicopterTest, TheUpAndDownButtonsClimbAndSinkAndTheAltitudeHoldsAfterwards) {
    Hold(upButton, true);
    Run(3.0f);
    EXPECT_NEAR(body->velocity.y, flight->climbSpeed, 0.05f);
    // Full climb speed from the first frame would give 3 times climbSpeed; asking for 2.5 leaves
    // half a second's worth for picking up speed.
    EXPECT_GT(altitude(), kStartAltitude + 2.5f * flight->climbSpeed);
    Hold(upButton, false);
    // The craft may overshoot while it brakes, so the reference altitude is taken after this pause
    // and not at the release.
    Run(3.0f);
    const float held = altitude();
    Run(3.0f);
    EXPECT_NEAR(altitude(), held, 0.05f);  // settled: holds the new altitude
    EXPECT_NEAR(body->velocity.y, 0.0f, 0.05f);

    Hold(downButton, true);
    Run(1.0f);
    EXPECT_LT(altitude(), held - 0.5f * flight->climbSpeed);
    // The down button is still held from above.
    Hold(upButton, true);  // both held: they cancel, the craft holds
    Run(2.0f);
    const float both = altitude();
    Run(1.0f);
    EXPECT_NEAR(altitude(), both, 0.05f);
}

TEST_F(HelicopterTest, YawsWithTheHorizontalInputAndBanksTheModelIntoTheTurn) {
    Stick(1, 0);
    Run(1.0f);
    EXPECT_NEAR(yaw(), flight->turnSpeed * 1.0f, 3.0f);  // turning right, from the first step
    // The y part of the right vector is the negative sine of the bank, so -0.2 asks for more than
    // about 11.5 degrees.
    EXPECT_LT(model->transform().right().y, -0.2f);       // right side down
    EXPECT_NEAR(altitude(), kStartAltitude, 0.1f);
    Stick(0, 0);
    // Read right at the release: the turn may coast on by half a degree at most.
    const float stopped = yaw();
    Run(1.0f);
    EXPECT_NEAR(yaw(), stopped, 0.5f);
    EXPECT_NEAR(model->transform().right().y, 0.0f, 0.05f);  // levels out
}

TEST_F(HelicopterTest, PitchedForwardItSpeedsUpToMaxSpeedAlongItsHeadingAndHoldsAltitude) {
    heli->transform().SetEulerAngles({0, 90, 0});  // heading +X
    Run(0.1f);
    Stick(0, 1);
    Run(1.0f);
    // Speed grows linearly, so after one second it equals the acceleration in number.
    EXPECT_NEAR(flight->forwardSpeed(), flight->acceleration * 1.0f, 0.5f);  // easing in
    Run(3.0f);
    EXPECT_NEAR(flight->forwardSpeed(), flight->maxSpeed, 0.05f);
    // The heading is +X, so any speed along Z would be a sideways slip.
    EXPECT_NEAR(body->velocity.z, 0.0f, 0.05f);
    EXPECT_GT(heli->transform().position().x, 40.0f);
    EXPECT_NEAR(altitude(), kStartAltitude, 0.2f);
    EXPECT_LT(model->transform().forward().y, -0.2f);  // nose down

    Stick(0, -1);  // pitched back: slows, then flies backwards at half speed
    // Long enough to lose the full forward speed and then build up half of it in reverse.
    Run(6.0f);
    EXPECT_NEAR(flight->forwardSpeed(), -0.5f * flight->maxSpeed, 0.05f);
}

TEST_F(HelicopterTest, SwitchedOffItStopsRespondingAndHandsTheBodyToPhysics) {
    // Input is given after switching off, so neither the stick nor the held button may have an
    // effect.
    flight->SetEnabled(false);
    Stick(1, 1);
    Hold(upButton, true);
    Run(1.0f);
    EXPECT_NEAR(yaw(), 0.0f, 0.1f);
    EXPECT_NEAR(glm::length(flatVelocity()), 0.0f, 0.01f);
    // Free fall covers about 4.9 units in one second (half of 9.81), so a drop of 3 is well within
    // reach.
    EXPECT_LT(altitude(), kStartAltitude - 3.0f);  // no lift: it falls

    // Switched on again it brakes the fall within a second and holds there.
    Hold(upButton, false);
    Stick(0, 0);
    flight->SetEnabled(true);
    Run(1.0f);
    const float caught = altitude();
    EXPECT_GT(caught, 5.0f);
    Run(3.0f);
    EXPECT_NEAR(altitude(), caught, 0.05f);
    EXPECT_NEAR(body->velocity.y, 0.0f, 0.05f);
}

TEST_F(HelicopterTest, ReactivatedAtANewPlaceItHoversThere) {
    Stick(0, 1);
    Run(2.0f);  // flying forward when the form is put away
    Stick(0, 0);
    heli->SetActive(false);
    // Moved while inactive. Afterwards the craft must hold 35 and not its earlier altitude, and
    // the forward speed from before must not carry it away from x = 50.
    heli->transform().SetPositionAndRotation({50, 35, -20}, math::Euler(0, 180, 0));
    Run(0.5f);
    heli->SetActive(true);
    Run(3.0f);
    EXPECT_NEAR(altitude(), 35.0f, 0.3f);
    EXPECT_NEAR(heli->transform().position().x, 50.0f, 0.5f);
    EXPECT_NEAR(yaw(), 180.0f, 0.5f);
}

TEST_F(HelicopterTest, WithTheEngineOffItFallsToTheGround) {
    flight->StopEngine();
    Hold(upButton, true);
    // A fall from 20 takes about two seconds, so four leave time to come to rest. The box is 1.5
    // high, which puts its centre near 0.75 on the ground.
    Run(4.0f);
    EXPECT_LT(altitude(), 1.5f);  // resting on the ground
    flight->StartEngine();
    Run(2.0f);
    EXPECT_GT(altitude(), 5.0f);  // the held button climbs again once the rotor turns
}

TEST_F(HelicopterTest, HidingTheCanvasLetsGoOfAHeldButton) {
    Hold(upButton, true);
    Run(1.0f);
    canvas->SetActive(false);
    // No pointer-up was sent and no frame has run, so hiding the canvas must itself clear the lift
    // at once.
    EXPECT_EQ(flight->liftInput(), 0.0f);
    Run(2.0f);
    const float held = altitude();
    Run(2.0f);
    EXPECT_NEAR(altitude(), held, 0.05f);

    // Scene-bound press and release reach the lift too.
    canvas->SetActive(true);
    // Called by name, without touching the Button objects, and expected to drive the same lift
    // input.
    panel->CallOperation("PressDown");
    Run(0.5f);
    EXPECT_LT(flight->liftInput(), 0.0f);
    panel->CallOperation("ReleaseDown");
    Run(0.1f);
    EXPECT_EQ(flight->liftInput(), 0.0f);
}

TEST_F(HelicopterTest, TheChaseCameraHangsBehindAndAboveAndFollowsTheTurn) {
    GameObject* camObject = engine.CreateGameObject("HeliCamera");
    auto* chase = camObject->AddComponent<HelicopterCamera>();
    chase->target = &heli->transform();
    engine.RunFrames(1, kFrame);
    // The craft still faces +Z, so "behind" is simply -Z here; the later checks work it out from
    // the heading.
    const Vector3 expected = heli->transform().position() + Vector3{0, chase->height, -chase->distance};
    EXPECT_LT(glm::length(camObject->transform().position() - expected), 1e-3f);  // snapped in place

    Stick(1, 1);
    Run(1.5f);
    Stick(0, 0);
    Run(4.0f);  // the craft settles on its new heading and the camera swings after it
    Vector3 heading = heli->transform().forward();
    // Flattened and normalised again, so the distance is measured horizontally and the height is
    // added separately.
    heading.y = 0;
    heading = glm::normalize(heading);
    const Vector3 behind = heli->transform().position() - heading * chase->distance + Vector3{0, chase->height, 0};
    // Looser than the snap check, because the camera eases towards its place while following.
    EXPECT_LT(glm::length(camObject->transform().position() - behind), 0.1f);

    // Switched off and on again elsewhere it snaps rather than sweeping.
    camObject->SetActive(false);
    heli->transform().SetPosition({100, 30, 100});
    Run(0.1f);
    camObject->SetActive(true);
    // A single frame: a camera that eased over from the old place could not be within 0.001 of the
    // new one yet.
    engine.RunFrames(1, kFrame);
    heading = heli->transform().forward();
    heading.y = 0;
    const Vector3 snapped = heli->transform().position() - glm::normalize(heading) * chase->distance + Vector3{0, chase->height, 0};
    EXPECT_LT(glm::length(camObject->transform().position() - snapped), 1e-3f);
}

}  // namespace
