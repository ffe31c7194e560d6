/*
 * Keeps a number within its range and mirrors it in the anchors of the fill and handle. Pointer
 * input becomes a fraction of the box, then a value, and ends in SetValue like a call from code.
 * SetValueWithoutNotify stores and redraws; SetValue adds the event.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/ui/WorldBars.h"

namespace platform {

// Gives the registration below access to the private value. A value stored through this pointer
// skips Limit, which is why Awake limits it again.
struct SliderFields {
    static constexpr auto value = &Slider::value_;
};

float Slider::Limit(float v) const {
    // The bounds are sorted first, so a minValue above maxValue still gives a valid clamp. NaN
    // becomes the lower bound.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (std::isnan(v)) v = lo;
    v = math::Clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Limit(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    const float before = value();
    SetValueWithoutNotify(v);
    // Both sides are limited values: at 1 in a range of 0 to 1, setting 5 stays at 1 and calls
    // nobody.
    if (value_ != before) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const { return math::InverseLerp(minValue, maxValue, value()); }
void Slider::SetNormalizedValue(float t) { SetValue(math::LerpUnclamped(minValue, maxValue, math::Clamp01(t))); }

void Slider::OnEnable() { engine().System<WorldBars>().Add(this); }
void Slider::OnDisable() { engine().System<WorldBars>().Remove(this); }

void Slider::Awake() {
    value_ = value();
    UpdateVisuals();
}

void Slider::FollowPointer(const Vector2& screen) {
    if (!interactable) return;
    const RectTransform* box = GetComponent<RectTransform>();
    if (!box) return;
    const Rect r = box->ScreenRect();
    const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    float t = horizontal ? (r.width > 0 ? (screen.x - r.x) / r.width : 0) : (r.height > 0 ? (screen.y - r.y) / r.height : 0);
    // The fraction runs from the left or bottom edge, so the other two directions flip it: x 150
    // in a box from 100 to 300 gives 0.25, or 0.75 for RightToLeft.
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    if (RectTransform* fill = fillRect.get()) {
        // Only the anchors along the slider's axis change. At 0.25 the fill spans 0 to 0.25, or
        // 0.75 to 1 when reversed.
        fill->anchorMin[axis] = reversed ? 1 - t : 0;
        fill->anchorMax[axis] = reversed ? 1 : t;
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin[axis] = handle->anchorMax[axis] = reversed ? 1 - t : t;
    }
}

}  // namespace platform

using platform::Slider;
MECHA_COMPONENT(Slider) {
    t.Field("minValue", &Slider::minValue);
    t.Field("maxValue", &Slider::maxValue);
    t.Field("wholeNumbers", &Slider::wholeNumbers);
    t.Field("value", platform::SliderFields::value);
    t.Field("interactable", &Slider::interactable);
    t.Field("direction", &Slider::direction);
    t.Field("fillRect", &Slider::fillRect);
    t.Field("handleRect", &Slider::handleRect);
    t.Field("onValueChanged", &Slider::onValueChanged);
    t.Op("SetValue", &Slider::SetValue);
}
