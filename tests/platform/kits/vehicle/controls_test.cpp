// The chase camera's field-of-view range and the on-screen controls,
// pressed and released through the UI event system.
#include "CarFixture.h"
#include "platform/kits/vehicle/CarCamera.h"
#include "platform/kits/vehicle/CarControlCanvas.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

using namespace cartest;

namespace {

// A target moved by the test at a set speed along +Z, and its chase camera.
class CarCameraTest : public ::testing::Test {
protected:
    Engine engine{EngineConfig{.echoLog = false}};
    GameObject* target = engine.CreateGameObject("Target");
    GameObject* view = engine.CreateGameObject("ChaseCamera");
    Camera* camera = view->AddComponent<Camera>();
    CarCamera* chase = view->AddComponent<CarCamera>();

    void SetUp() override { chase->target = &target->transform(); }
    void Run(float speed, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
            target->transform().Translate({0, 0, speed * 0.02f});
            engine.Step(0.02f);
        }
    }
};

TEST_F(CarCameraTest, FieldOfViewSpansTheRangeWithSpeed) {
    struct Case {
        float minFov, maxFov, speed, expected;
    };
    const Case cases[] = {
        {50, 70, 0, 50},     // at rest: the minimum
        {50, 70, 15, 60},    // half of fullFovSpeed (30): half way
        {50, 70, 45, 70},    // beyond fullFovSpeed: the maximum
        {85, 100, 0, 85},    // the boost's range
        {85, 100, 30, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minFov << ".." << c.maxFov << " at " << c.speed);
        chase->SetFovRange(c.minFov, c.maxFov);
        Run(c.speed, 3);
        EXPECT_NEAR(camera->fieldOfView, c.expected, 0.3f);
    }
}

TEST_F(CarCameraTest, SwitchingTheRangeEasesTheViewOver) {
    Run(0, 1);
    EXPECT_NEAR(camera->fieldOfView, 50, 0.01f);
    chase->SetFovRange(85, 100);
    Run(0, 0.1f);
    EXPECT_GT(camera->fieldOfView, 50);
    EXPECT_LT(camera->fieldOfView, 85);
    Run(0, 3);
    EXPECT_NEAR(camera->fieldOfView, 85, 0.1f);
    chase->SetFovRange(50, 70);
    Run(0, 3);
    EXPECT_NEAR(camera->fieldOfView, 50, 0.1f);
}

TEST_F(CarCameraTest, FollowsFromBehindAndSnapsBehindWhenSwitchedOn) {
    Run(10, 2);
    const Vector3 t = target->transform().position();
    const Vector3 c = view->transform().position();
    EXPECT_LT(c.z, t.z);
    EXPECT_GT(c.y, t.y);
    EXPECT_GT(glm::dot(view->transform().forward(), Vector3(0, 0, 1)), 0.8f);

    // Off, the car moved far and turned to face +X, on again: behind it at once.
    view->SetActive(false);
    target->transform().SetPositionAndRotation({300, 0, 40}, math::Euler(0, 90, 0));
    view->SetActive(true);
    engine.Step(0.02f);
    const Vector3 expected = Vector3(300, 0, 40) + Vector3(-chase->distance, chase->height, 0);
    EXPECT_NEAR(view->transform().position().x, expected.x, 0.01f);
    EXPECT_NEAR(view->transform().position().y, expected.y, 0.01f);
    EXPECT_NEAR(view->transform().position().z, expected.z, 0.01f);
}

// The control canvas in its standard layout, on the default 1280 x 720 screen.
class CarControlsTest : public CarFixture {
protected:
    EventSystem& events = engine.System<EventSystem>();
    CarControlCanvas* controls = nullptr;

    void SetUp() override {
        CarFixture::SetUp();
        events.readDevices = false;
        controls = CarControlCanvas::Create(engine);
        controller->controls = controls;
    }
    Vector2 At(const char* child) {
        return controls->transform()->Find(child)->gameObject()->GetComponent<RectTransform>()->ScreenRect().center();
    }
};

TEST_F(CarControlsTest, GasPedalIsPressedWhileAFingerHoldsIt) {
    GasPedal& pedal = *controls->gasPedal;
    ASSERT_EQ(events.Raycast(At("Gas")), pedal.gameObject());

    events.PointerDown(3, At("Gas"));
    EXPECT_TRUE(pedal.isPressed());
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(pedal.value(), 1);

    events.PointerUp(3, At("Gas"));
    EXPECT_FALSE(pedal.isPressed());
    EXPECT_EQ(pedal.value(), 0);

    // The boost lets go of the pedal from code, even with a finger on it.
    events.PointerDown(4, At("Gas"));
    pedal.Release();
    EXPECT_FALSE(pedal.isPressed());
    // And holds it from code.
    pedal.Press();
    EXPECT_TRUE(pedal.isPressed());
    // Hiding the canvas lets go.
    controls->gameObject()->SetActive(false);
    EXPECT_FALSE(pedal.isPressed());
}

TEST_F(CarControlsTest, ButtonsHeldSteerAndBrake) {
    struct Case {
        std::vector<const char*> held;
        float steer;
        bool brake;
    };
    const Case cases[] = {
        {{"SteerLeft"}, -1, false},
        {{"SteerRight"}, 1, false},
        {{"SteerLeft", "SteerRight"}, 0, false},
        {{"Brake"}, 0, true},
    };
    for (const Case& c : cases) {
        int finger = 0;
        for (const char* b : c.held) events.PointerDown(finger++, At(b));
        EXPECT_EQ(controls->steer(), c.steer) << c.held.front();
        EXPECT_EQ(controls->braking(), c.brake) << c.held.front();
        finger = 0;
        for (const char* b : c.held) events.PointerUp(finger++, At(b));
        EXPECT_EQ(controls->steer(), 0);
        EXPECT_FALSE(controls->braking());
    }
}

TEST_F(CarControlsTest, HoldingTheGasPedalDrivesTheCar) {
    Seconds(1);
    events.PointerDown(0, At("Gas"));
    Seconds(2);
    EXPECT_GT(controller->speed(), 4);
    events.PointerUp(0, At("Gas"));
    events.PointerDown(0, At("Brake"));
    Seconds(3);
    EXPECT_LT(horizontalSpeed(), 0.1f);
}

}  // namespace
