#pragma once
// An on-screen button held by a finger: while any pointer presses it, the
// input layer's virtual button `buttonName` is held ("FireBullets",
// "FireMissile", "Fire1", ...), so game code reads it with Input::GetButton
// like a key. Releasing every pointer, or hiding or disabling the button,
// lets go of it. For a tap that calls an operation, use Button instead.
#include <set>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/ui/PointerHandler.h"

namespace platform {

class TouchButton : public Behaviour, public PointerHandler {
public:
    std::string buttonName = "Fire1";

    bool isHeld() const { return !pointers_.empty(); }

    bool Takes(PointerEvent e) const override { return e == PointerEvent::Down || e == PointerEvent::Up; }
    bool UsesDragThreshold() const override { return false; }
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDisable() override;

private:
    void Publish(bool held);
    std::set<int> pointers_;  // pointers pressing it now
};

}  // namespace platform
