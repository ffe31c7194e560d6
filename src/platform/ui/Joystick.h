#pragma once
// An on-screen stick: pressing inside its box and dragging moves the knob
// (handle) and sets the input axes (by default "Horizontal" and "Vertical")
// to the offset from the box's centre, -1..1 per axis, 1 at the edge (the
// length is limited to 1). Releasing (or disabling the stick) centres the
// knob and sets the axes back to 0. The axes read the new value from the next
// frame on, like any input.
#include "platform/core/EnumNames.h"
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

namespace platform {

enum class JoystickAxes { Both, HorizontalOnly, VerticalOnly };

class Joystick : public Behaviour, public PointerHandler {
public:
    Ref<RectTransform> handle;
    float handleRange = 1;  // how far the knob travels, in half box sizes
    float deadZone = 0;     // offsets shorter than this read as 0
    JoystickAxes axes = JoystickAxes::Both;
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";

    float Horizontal() const { return input_.x; }
    float Vertical() const { return input_.y; }
    Vector2 Direction() const { return input_; }

    bool Takes(PointerEvent e) const override {
        return e == PointerEvent::Down || e == PointerEvent::Up || e == PointerEvent::BeginDrag || e == PointerEvent::Drag;
    }
    bool UsesDragThreshold() const override { return false; }
    void OnPointerDown(PointerEventData& e) override { Follow(e.position); }
    void OnDrag(PointerEventData& e) override { Follow(e.position); }
    void OnPointerUp(PointerEventData&) override { Release(); }
    void OnDisable() override { Release(); }

private:
    void Follow(const Vector2& screen);
    void Release();
    void Publish();
    Vector2 input_{0, 0};
    bool held_ = false;
};

}  // namespace platform

// The names scene data may give these fields.
template <>
struct platform::EnumNames<platform::JoystickAxes> {
    static constexpr EnumName list[] = {{0, "Both"}, {1, "HorizontalOnly"}, {2, "VerticalOnly"}};
};
