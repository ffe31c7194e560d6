/*
 * Picks the listener list that belongs to a pointer event, which Takes checks for emptiness before
 * the event is accepted, and binds the six lists to their scene field names.
 */
#include "platform/ui/EventTrigger.h"

#include "platform/core/Registry.h"

namespace platform {

const UiEvent& EventTrigger::EventFor(PointerEvent e) const {
    switch (e) {
        case PointerEvent::Down: return onPointerDown;
        case PointerEvent::Up: return onPointerUp;
        case PointerEvent::Click: return onPointerClick;
        case PointerEvent::BeginDrag: return onBeginDrag;
        case PointerEvent::Drag: return onDrag;
        case PointerEvent::EndDrag: return onEndDrag;
    }
    // Reached only by a value outside the enum; the function returns a reference, so it still
    // needs a list to name.
    return onPointerClick;
}

}  // namespace platform

using platform::EventTrigger;
MECHA_COMPONENT(EventTrigger) {
    t.Field("onPointerDown", &EventTrigger::onPointerDown);
    t.Field("onPointerUp", &EventTrigger::onPointerUp);
    t.Field("onPointerClick", &EventTrigger::onPointerClick);
    t.Field("onBeginDrag", &EventTrigger::onBeginDrag);
    t.Field("onDrag", &EventTrigger::onDrag);
    t.Field("onEndDrag", &EventTrigger::onEndDrag);
}
