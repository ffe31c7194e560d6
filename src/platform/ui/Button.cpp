/*
 * Gives a click one guarded path, so pointer clicks and direct Press calls pass the same checks
 * before onClick.
 */
#include "platform/ui/Button.h"

#include "platform/core/Registry.h"

namespace platform {

void Button::Press() {
    if (!interactable || !isActiveAndEnabled()) return;
    onClick.Invoke();
}

}  // namespace platform

using platform::Button;
MECHA_COMPONENT(Button) {
    t.Field("interactable", &Button::interactable);
    t.Field("onClick", &Button::onClick);
    t.Op("Press", &Button::Press);
}
