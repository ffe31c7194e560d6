/*
 * Counts the pointers pressing the button and publishes a change only when the first one lands or
 * the last one leaves.
 */
#include "platform/kits/minimap/TouchButton.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/input/InputSystem.h"

namespace platform {

void TouchButton::OnPointerDown(PointerEventData& e) {
    // Read before the insert, so a second finger does not publish again.
    const bool was = isHeld();
    pointers_.insert(e.pointerId);
    if (!was) Publish(true);
}

void TouchButton::OnPointerUp(PointerEventData& e) {
    // A pointer that never pressed here erases nothing and so publishes nothing.
    if (pointers_.erase(e.pointerId) && pointers_.empty()) Publish(false);
}

void TouchButton::OnDisable() {
    if (pointers_.empty()) return;
    pointers_.clear();
    Publish(false);
}

void TouchButton::Publish(bool held) {
    if (!buttonName.empty()) engine().System<InputSystem>().SetVirtualButton(buttonName, held);
}

}  // namespace platform

using platform::TouchButton;
MECHA_COMPONENT(TouchButton) { t.Field("buttonName", &TouchButton::buttonName); }
