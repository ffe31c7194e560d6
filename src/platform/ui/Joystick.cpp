/*
 * Converts a pointer position into a stick offset, moves the knob to match and writes the offset
 * to the virtual axes; a release sends zeros the same way.
 */
#include "platform/ui/Joystick.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"

namespace platform {

void Joystick::Follow(const Vector2& screen) {
    const RectTransform* box = GetComponent<RectTransform>();
    if (!box) return;
    const Rect r = box->ScreenRect();
    const Vector2 radius = r.size() * 0.5f;
    // In a box 200 pixels wide centred at x = 100, a pointer at 150 gives 0.5. A box without
    // extent gives 0 instead of dividing by zero.
    Vector2 v{radius.x > 0 ? (screen.x - r.center().x) / radius.x : 0, radius.y > 0 ? (screen.y - r.center().y) / radius.y : 0};
    if (axes == JoystickAxes::HorizontalOnly) v.y = 0;
    if (axes == JoystickAxes::VerticalOnly) v.x = 0;
    // Limited after the axis lock, so sideways drift does not shorten a locked stick.
    const float length = glm::length(v);
    if (length > 1) v /= length;
    if (length < deadZone) v = {0, 0};
    input_ = v;
    held_ = true;
    // Uses the box's own rect, not its screen size.
    if (RectTransform* knob = handle.get()) knob->anchoredPosition = v * (box->rect().size() * 0.5f) * handleRange;
    Publish();
}

void Joystick::Release() {
    // Disabling an idle stick must not overwrite the axes.
    if (!held_) return;
    held_ = false;
    input_ = {0, 0};
    if (RectTransform* knob = handle.get()) knob->anchoredPosition = {0, 0};
    Publish();
}

void Joystick::Publish() {
    InputSystem& input = engine().System<InputSystem>();
    if (!horizontalAxis.empty()) input.SetVirtualAxis(horizontalAxis, input_.x);
    if (!verticalAxis.empty()) input.SetVirtualAxis(verticalAxis, input_.y);
}

}  // namespace platform

using platform::Joystick;
MECHA_COMPONENT(Joystick) {
    t.Field("handle", &Joystick::handle);
    t.Field("handleRange", &Joystick::handleRange);
    t.Field("deadZone", &Joystick::deadZone);
    t.Field("axes", &Joystick::axes);
    t.Field("horizontalAxis", &Joystick::horizontalAxis);
    t.Field("verticalAxis", &Joystick::verticalAxis);
}
