#pragma once
// A button: a press and release over it (by the mouse or a touch) clicks it
// and calls onClick. A button that is not interactable still takes the
// press, so nothing under it is clicked, but does nothing.
#include "platform/core/Behaviour.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class Button : public Behaviour, public PointerHandler {
public:
    bool interactable = true;
    UiEvent onClick;

    // Clicks it as a player would, if it is interactable, active and enabled.
    void Press();

    bool Takes(PointerEvent e) const override { return e == PointerEvent::Down || e == PointerEvent::Up || e == PointerEvent::Click; }
    void OnPointerClick(PointerEventData&) override { Press(); }
    bool isPressed() const { return pressed_; }
    void OnPointerDown(PointerEventData&) override { pressed_ = true; }
    void OnPointerUp(PointerEventData&) override { pressed_ = false; }
    void OnDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

}  // namespace platform
