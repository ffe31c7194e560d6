// The on-screen stick, fed through the input layer as a finger would.
#include "UiFixture.h"
#include "platform/input/Input.h"
#include "platform/ui/Joystick.h"

using namespace uitest;

TEST_F(UiTest, JoystickDragSetsTheAxesAndReleaseCentresThem) {
    events.readDevices = true;
    InputSystem& input = engine.System<InputSystem>();
    GameObject* stick = Panel("Stick", {100, 100}, {200, 200});  // centre (200, 200), radius 100
    auto* joystick = stick->AddComponent<Joystick>();
    GameObject* knob = Element("Knob", {0, 0}, {40, 40}, stick);
    auto* knobRect = knob->GetComponent<RectTransform>();
    knobRect->anchorMin = knobRect->anchorMax = knobRect->pivot = {0.5f, 0.5f};
    joystick->handle = knobRect;
    const float dt = 1.0f / 60;

    input.InjectTouch(0, TouchPhase::Began, {250, 175});
    engine.Step(dt);
    EXPECT_FLOAT_EQ(joystick->Horizontal(), 0.5f);
    EXPECT_FLOAT_EQ(joystick->Vertical(), -0.25f);
    EXPECT_EQ(knobRect->anchoredPosition, Vector2(50, -25));
    engine.Step(dt);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -0.25f);

    // Dragged far past the top edge: held at length 1.
    input.InjectTouch(0, TouchPhase::Moved, {200, 600});
    engine.Step(dt);
    engine.Step(dt);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1);
    EXPECT_EQ(knobRect->anchoredPosition, Vector2(0, 100));

    input.InjectTouch(0, TouchPhase::Ended, {200, 600});
    engine.Step(dt);
    engine.Step(dt);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0);
    EXPECT_EQ(knobRect->anchoredPosition, Vector2(0, 0));

    // A touch that begins outside the stick moves nothing, even across it.
    input.InjectTouch(1, TouchPhase::Began, {900, 200});
    engine.Step(dt);
    input.InjectTouch(1, TouchPhase::Moved, {260, 200});
    engine.Step(dt);
    engine.Step(dt);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);

    // The mouse works it too; deactivating the stick while held lets go of the axes.
    input.InjectTouch(1, TouchPhase::Ended, {260, 200});
    engine.Step(dt);
    input.InjectPointerPress({120, 200});
    engine.Step(dt);
    engine.Step(dt);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -0.8f);
    stick->SetActive(false);
    engine.Step(dt);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);
}
