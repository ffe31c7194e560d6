/*
 * Sets up on-screen controls when the object wakes, reusing what the scene already has and
 * building the rest. Awake settles the canvas first, then the joystick, then one TouchButton per
 * listed name, since each later step searches or builds under that canvas. Afterwards the canvas
 * object's active state shows or hides the whole set.
 */
#include "platform/kits/minimap/TouchControls.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/kits/minimap/TouchButton.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {

// Makes a square, centre-pivoted image under the parent. Both anchors sit at one point, so
// sizeDelta is the element's actual size and position is the offset of its centre from that point.
GameObject* MakeElement(Engine& engine, const std::string& name, GameObject& parent, Vector2 anchor, Vector2 position,
                        float size, Color color) {
    GameObject* go = engine.CreateGameObject(name);
    go->transform().SetParent(&parent.transform(), false);
    go->layer = parent.layer;
    auto* rect = go->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = anchor;
    rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = position;
    rect->sizeDelta = {size, size};
    go->AddComponent<Image>()->color = color;
    return go;
}

constexpr Color kPadColor{1, 1, 1, 0.25f};
constexpr Color kKnobColor{1, 1, 1, 0.6f};
constexpr Color kButtonColor{1, 1, 1, 0.4f};

}  // namespace

void TouchControls::Awake() {
    GameObject* root = canvas.get();
    if (!root) {
        // The search includes inactive objects, so a canvas that starts hidden is found rather
        // than built a second time.
        if (Canvas* c = gameObject()->GetComponentInChildren<Canvas>(true)) root = c->gameObject();
        else root = BuildCanvas();
        // Must be stored before the button loop, because FindButton looks under this field and
        // finds nothing while it is empty.
        canvas = root;
    }
    if (!joystick) {
        if (Joystick* j = root->GetComponentInChildren<Joystick>(true)) joystick = j;
        else joystick = BuildJoystick(*root);
    }
    // The axis names set here replace those of a joystick that was found or assigned, not just of
    // a built one.
    joystick->horizontalAxis = horizontalAxis;
    joystick->verticalAxis = verticalAxis;
    int slot = 0;
    // The slot advances only for buttons built here: for A, B, C with B already present, A takes
    // slot 0 and C slot 1, leaving no gap. A name listed twice is found the second time and built
    // once.
    for (const std::string& name : buttons)
        if (!FindButton(name)) BuildButton(*root, name, slot++);
    root->SetActive(controlsEnabled);
}

void TouchControls::SetControlsEnabled(bool on) {
    controlsEnabled = on;
    // Before a canvas exists only the flag changes, and Awake applies it. Hiding the canvas also
    // disables its TouchButtons, which let go of whatever they hold.
    if (GameObject* root = canvas.get()) root->SetActive(on);
}

float TouchControls::Horizontal() const {
    const Joystick* j = joystick.get();
    return j ? j->Horizontal() : 0;
}

float TouchControls::Vertical() const {
    const Joystick* j = joystick.get();
    return j ? j->Vertical() : 0;
}

TouchButton* TouchControls::FindButton(const std::string& name) const {
    GameObject* root = canvas.get();
    if (!root) return nullptr;
    for (TouchButton* b : root->GetComponentsInChildren<TouchButton>(true))
        if (b->buttonName == name) return b;
    return nullptr;
}

GameObject* TouchControls::BuildCanvas() {
    GameObject* go = engine().CreateGameObject("TouchCanvas");
    go->transform().SetParent(transform(), false);
    go->layer = gameObject()->layer;
    go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
    return go;
}

Joystick* TouchControls::BuildJoystick(GameObject& parent) {
    // Measured from the bottom-left corner to the pad's centre, so the pad's edges stay kMargin
    // away from both sides.
    const float centre = kMargin + kJoystickSize * 0.5f;
    GameObject* pad = MakeElement(engine(), "Joystick", parent, {0, 0}, {centre, centre}, kJoystickSize, kPadColor);
    GameObject* knob = MakeElement(engine(), "Knob", *pad, {0.5f, 0.5f}, {0, 0}, kKnobSize, kKnobColor);
    // The knob only shows where the finger is; presses go to the pad.
    knob->GetComponent<Image>()->raycastTarget = false;
    auto* stick = pad->AddComponent<Joystick>();
    // The joystick sits on the pad and gets the knob, the pad's child, as its handle.
    stick->handle = knob->GetComponent<RectTransform>();
    return stick;
}

void TouchControls::BuildButton(GameObject& parent, const std::string& name, int slot) {
    // A row leftwards from the bottom-right corner.
    const float step = kButtonSize + kMargin * 0.5f;
    // Offsets run from the bottom-right corner, so x is negative. Slot 0 lies kMargin in from both
    // edges, and each further slot moves left by a button's width plus half a margin, which is the
    // gap between neighbours.
    const Vector2 at{-(kMargin + kButtonSize * 0.5f) - step * static_cast<float>(slot), kMargin + kButtonSize * 0.5f};
    GameObject* go = MakeElement(engine(), "Button " + name, parent, {1, 0}, at, kButtonSize, kButtonColor);
    go->AddComponent<TouchButton>()->buttonName = name;
}

}  // namespace platform

using platform::TouchControls;
MECHA_COMPONENT(TouchControls) {
    t.Field("canvas", &TouchControls::canvas);
    t.Field("joystick", &TouchControls::joystick);
    t.Field("horizontalAxis", &TouchControls::horizontalAxis);
    t.Field("verticalAxis", &TouchControls::verticalAxis);
    t.Field("buttons", &TouchControls::buttons);
    t.Field("controlsEnabled", &TouchControls::controlsEnabled);
    t.Op("SetControlsEnabled", &TouchControls::SetControlsEnabled);
    t.Op("Show", &TouchControls::Show);
    t.Op("Hide", &TouchControls::Hide);
}
