#pragma once
// A value between minValue and maxValue (whole numbers only with
// wholeNumbers), set by code or by pressing and dragging along the slider's
// box. Every change calls onValueChanged with the new value as a float. The
// optional fill and handle rects follow the value (the fill's right anchor,
// the handle's anchors), for drawing.
#include "platform/core/EnumNames.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvent.h"

namespace platform {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Behaviour, public PointerHandler {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UiEvent onValueChanged{ArgType::Float};

    // Always within the range (rounded with wholeNumbers).
    float value() const { return Limit(value_); }
    // Clamps, then notifies when the value changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    bool Takes(PointerEvent e) const override {
        return e == PointerEvent::Down || e == PointerEvent::BeginDrag || e == PointerEvent::Drag;
    }
    bool UsesDragThreshold() const override { return false; }
    void OnPointerDown(PointerEventData& e) override { FollowPointer(e.position); }
    void OnDrag(PointerEventData& e) override { FollowPointer(e.position); }

    void Awake() override;
    // Outside any canvas it is drawn as a bar in the world (ui/WorldBars.h).
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct SliderFields;
    float Limit(float v) const;
    void FollowPointer(const Vector2& screen);
    void UpdateVisuals();
    float value_ = 0;
};

}  // namespace platform

// The names scene data may give these fields.
template <>
struct platform::EnumNames<platform::SliderDirection> {
    static constexpr EnumName list[] = {{0, "LeftToRight"}, {1, "RightToLeft"}, {2, "BottomToTop"}, {3, "TopToBottom"}};
};
