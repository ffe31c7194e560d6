/*
 * Clears both sources of a hold together, since either one left behind would keep isPressed()
 * true.
 */
#include "platform/kits/vehicle/HoldButton.h"

#include "platform/core/Registry.h"

namespace platform {

void HoldButton::Release() {
    codeHeld_ = false;
    pointers_.clear();
}

MECHA_COMPONENT(HoldButton) {
    t.Op("Press", &HoldButton::Press);
    t.Op("Release", &HoldButton::Release);
    t.Op("SetPressed", &HoldButton::SetPressed);
}

}  // namespace platform
