/*
 * Holds a switch's state and reports its changes; clicks and code both go through SetIsOn.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/Registry.h"

namespace platform {

struct ToggleFields {
    static constexpr auto isOn = &Toggle::isOn_;
};

void Toggle::SetIsOn(bool on) {
    // The state is stored before the event fires, so a listener that sets the same state again
    // stops here instead of looping.
    if (isOn_ == on) return;
    isOn_ = on;
    onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (interactable && isActiveAndEnabled()) SetIsOn(!isOn_);
}

}  // namespace platform

using platform::Toggle;
MECHA_COMPONENT(Toggle) {
    t.Field("isOn", platform::ToggleFields::isOn);
    t.Field("interactable", &Toggle::interactable);
    t.Field("onValueChanged", &Toggle::onValueChanged);
    t.Op("SetIsOn", &Toggle::SetIsOn);
}
