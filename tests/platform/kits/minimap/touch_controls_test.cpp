// On-screen controls: a finger on the built joystick and buttons reaches the
// input layer, and hiding the controls lets go of everything.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/kits/minimap/TouchButton.h"
#include "platform/kits/minimap/TouchControls.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace platform;

namespace {

constexpr float kDt = 1.0f / 60;

class TouchControlsTest : public ::testing::Test {
protected:
    Engine engine{EngineConfig{.echoLog = false}};
    EventSystem& events = engine.System<EventSystem>();

    void SetUp() override { events.readDevices = false; }
    // Input applies what happened between frames at the start of the next one.
    void Frames(int n = 2) { engine.RunFrames(n, kDt); }
    static Vector2 CentreOf(const Behaviour* b) { return b->GetComponent<RectTransform>()->ScreenRect().center(); }
};

TEST_F(TouchControlsTest, BuiltControlsFeedAxesAndButtonsUntilHidden) {
    GameObject* go = engine.CreateDetached("Controls");
    auto* controls = go->AddComponent<TouchControls>();
    controls->buttons = {"FireBullets", "FireMissile"};
    engine.EnterScene(go);

    ASSERT_TRUE(controls->canvas);
    ASSERT_TRUE(controls->joystick);
    TouchButton* bullets = controls->FindButton("FireBullets");
    TouchButton* missile = controls->FindButton("FireMissile");
    ASSERT_NE(bullets, nullptr);
    ASSERT_NE(missile, nullptr);
    EXPECT_NE(CentreOf(bullets), CentreOf(missile));

    // A finger on the stick, half way to its right edge and a quarter down.
    const Rect pad = controls->joystick->GetComponent<RectTransform>()->ScreenRect();
    const Vector2 c = pad.center();
    events.PointerDown(0, c + Vector2{pad.width * 0.25f, 0});
    events.PointerMove(0, c + Vector2{pad.width * 0.25f, -pad.height * 0.125f});
    events.PointerDown(1, CentreOf(bullets));
    Frames();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -0.25f);
    EXPECT_FLOAT_EQ(controls->Horizontal(), 0.5f);
    EXPECT_TRUE(Input::GetButton("FireBullets"));
    EXPECT_FALSE(Input::GetButton("FireMissile"));

    // A second finger on the same button, then the first lifts: still held.
    events.PointerDown(2, CentreOf(bullets));
    events.PointerUp(1, CentreOf(bullets));
    Frames();
    EXPECT_TRUE(Input::GetButton("FireBullets"));

    // Hidden while held: the stick centres, the button lets go, presses find nothing.
    controls->SetControlsEnabled(false);
    Frames();
    EXPECT_FALSE(controls->canvas->activeSelf());
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0);
    EXPECT_FALSE(Input::GetButton("FireBullets"));
    EXPECT_EQ(events.Raycast(c), nullptr);

    // Shown again by name, as a menu button binding would.
    events.PointerUp(0, c);
    events.PointerUp(2, CentreOf(bullets));
    ASSERT_TRUE(controls->CallOperation("Show"));
    events.PointerDown(3, CentreOf(missile));
    Frames();
    EXPECT_TRUE(controls->canvas->activeSelf());
    EXPECT_TRUE(Input::GetButton("FireMissile"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);
}

TEST_F(TouchControlsTest, WiresControlsTheSceneAlreadyHas) {
    // A scene-made canvas with a stick and a fire button; the controls start hidden.
    GameObject* root = engine.CreateDetached("Controls");
    GameObject* canvasObject = engine.CreateGameObject("Canvas");
    canvasObject->transform().SetParent(&root->transform(), false);
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>()->scaleMode = CanvasScaleMode::ConstantPixelSize;
    GameObject* stickObject = engine.CreateGameObject("Stick");
    stickObject->transform().SetParent(&canvasObject->transform(), false);
    auto* stickRect = stickObject->AddComponent<RectTransform>();
    stickRect->anchorMin = stickRect->anchorMax = {0, 0};
    stickRect->anchoredPosition = {200, 200};
    stickRect->sizeDelta = {200, 200};
    stickObject->AddComponent<Image>();
    auto* stick = stickObject->AddComponent<Joystick>();
    GameObject* fire = engine.CreateGameObject("Fire");
    fire->transform().SetParent(&canvasObject->transform(), false);
    fire->AddComponent<RectTransform>();
    fire->AddComponent<Image>();
    fire->AddComponent<TouchButton>()->buttonName = "Fire1";

    auto* controls = root->AddComponent<TouchControls>();
    controls->horizontalAxis = "Steer";
    controls->buttons = {"Fire1"};
    controls->controlsEnabled = false;
    engine.EnterScene(root);

    EXPECT_EQ(controls->canvas.get(), canvasObject);
    EXPECT_EQ(controls->joystick.get(), stick);
    EXPECT_EQ(stick->horizontalAxis, "Steer");
    EXPECT_EQ(canvasObject->GetComponentsInChildren<TouchButton>(true).size(), 1u);  // none built beside it
    EXPECT_FALSE(canvasObject->activeSelf());

    controls->Show();
    events.PointerDown(0, {250, 200});  // stick centre (200, 200), radius 100
    Frames();
    EXPECT_FLOAT_EQ(Input::GetAxis("Steer"), 0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);
}

}  // namespace
