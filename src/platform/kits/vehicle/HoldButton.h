#pragma once
// An on-screen control that counts while it is held: pressed while any
// pointer (the mouse or a finger) holds it down, or while code holds it with
// Press() until Release(). Release() lets go of everything, fingers included,
// so a boost button that "releases the pedal" wins over the finger on it
// until the next touch. Hiding or disabling the control lets go as well.
//
// Scene bindings reach it by the operations "Press" and "Release" (an
// EventTrigger's onPointerDown / onPointerUp, for example).
#include <set>

#include "platform/core/Behaviour.h"
#include "platform/ui/PointerHandler.h"

namespace platform {

class HoldButton : public Behaviour, public PointerHandler {
public:
    bool isPressed() const { return codeHeld_ || !pointers_.empty(); }

    void Press() { codeHeld_ = true; }
    void Release();
    void SetPressed(bool pressed) { pressed ? Press() : Release(); }

    bool Takes(PointerEvent e) const override { return e == PointerEvent::Down || e == PointerEvent::Up; }
    bool UsesDragThreshold() const override { return false; }
    void OnPointerDown(PointerEventData& e) override { pointers_.insert(e.pointerId); }
    void OnPointerUp(PointerEventData& e) override { pointers_.erase(e.pointerId); }
    void OnDisable() override { Release(); }

private:
    std::set<int> pointers_;  // pointers holding it now
    bool codeHeld_ = false;
};

}  // namespace platform
