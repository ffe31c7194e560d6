/*
 * Turns touch controls into the three values a car is driven by, and can build those controls from
 * code. The readers look up the referenced buttons and pedal on each call and keep no state; a
 * control that is missing or inactive counts as released. Create() assembles the canvas, adds this
 * component to its root and fills the same references a scene could set by hand.
 */
#include "platform/kits/vehicle/CarControlCanvas.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {

constexpr float kMargin = 40;
constexpr float kButton = 140;
constexpr float kGap = 30;
constexpr Color kButtonColour{1, 1, 1, 0.45f};

// A square (or `size`) control tied to a bottom corner of the canvas.
template <class T>
T* AddControl(Engine& engine, GameObject& canvas, const std::string& name, Vector2 corner, Vector2 offset,
              Vector2 size) {
    GameObject* go = engine.CreateGameObject(name);
    go->transform().SetParent(&canvas.transform(), false);
    auto* rect = go->AddComponent<RectTransform>();
    // Anchors and pivot share one corner, so the offset runs from the canvas corner to the
    // control's matching corner, and with the anchors together sizeDelta is the control's full
    // size.
    rect->anchorMin = rect->anchorMax = rect->pivot = corner;
    rect->anchoredPosition = offset;
    rect->sizeDelta = size;
    go->AddComponent<Image>()->color = kButtonColour;
    return go->AddComponent<T>();
}

}  // namespace

// The active check comes before the pressed one, so a button that is switched off reads as
// released whatever it last reported.
bool CarControlCanvas::Held(const Ref<HoldButton>& button) const {
    const HoldButton* b = button.get();
    return b && b->isActiveAndEnabled() && b->isPressed();
}

float CarControlCanvas::steer() const {
    return (Held(steerRightButton) ? 1.0f : 0.0f) - (Held(steerLeftButton) ? 1.0f : 0.0f);
}

float CarControlCanvas::throttle() const {
    const GasPedal* pedal = gasPedal.get();
    return pedal && pedal->isActiveAndEnabled() ? pedal->value() : 0.0f;
}

bool CarControlCanvas::braking() const { return Held(brakeButton); }

CarControlCanvas* CarControlCanvas::Create(Engine& engine, const std::string& name) {
    GameObject* root = engine.CreateGameObject(name);
    root->AddComponent<RectTransform>();
    auto* canvas = root->AddComponent<Canvas>();
    canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1280, 720};
    auto* controls = root->AddComponent<CarControlCanvas>();

    const Vector2 left{0, 0}, right{1, 0};
    const Vector2 square{kButton, kButton};
    controls->steerLeftButton = AddControl<HoldButton>(engine, *root, "SteerLeft", left, {kMargin, kMargin}, square);
    // Stands one button and one gap further in: x = 40 + 140 + 30 = 210 in reference units.
    controls->steerRightButton =
        AddControl<HoldButton>(engine, *root, "SteerRight", left, {kMargin + kButton + kGap, kMargin}, square);
    // Offsets from the right corner are negative in x, to move into the screen. The pedal is 140
    // wide and 210 tall.
    controls->gasPedal = AddControl<GasPedal>(engine, *root, "Gas", right, {-kMargin, kMargin}, {kButton, kButton * 1.5f});
    // The pedal's width sets the brake's place, 210 in from the right edge, leaving the same gap
    // of 30 as between the steering buttons.
    controls->brakeButton =
        AddControl<HoldButton>(engine, *root, "Brake", right, {-(kMargin + kButton + kGap), kMargin}, square);
    return controls;
}

MECHA_COMPONENT(CarControlCanvas) {
    t.Field("steerLeftButton", &CarControlCanvas::steerLeftButton);
    t.Field("steerRightButton", &CarControlCanvas::steerRightButton);
    t.Field("brakeButton", &CarControlCanvas::brakeButton);
    t.Field("gasPedal", &CarControlCanvas::gasPedal);
}

}  // namespace platform
