#pragma once
// Scene-bound reactions to the raw pointer events of an element: pressed,
// released, clicked, drag begun, dragged, drag ended. Hold-to-fire buttons
// bind their start to onPointerDown and their stop to onPointerUp. It takes
// only the events that have listeners, so a trigger for presses does not
// keep drags from reaching a scroll area above it.
#include "platform/core/Behaviour.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class EventTrigger : public Behaviour, public PointerHandler {
public:
    UiEvent onPointerDown, onPointerUp, onPointerClick;
    UiEvent onBeginDrag, onDrag, onEndDrag;

    bool Takes(PointerEvent e) const override { return !EventFor(e).empty(); }
    void OnPointerDown(PointerEventData&) override { onPointerDown.Invoke(); }
    void OnPointerUp(PointerEventData&) override { onPointerUp.Invoke(); }
    void OnPointerClick(PointerEventData&) override { onPointerClick.Invoke(); }
    void OnBeginDrag(PointerEventData&) override { onBeginDrag.Invoke(); }
    void OnDrag(PointerEventData&) override { onDrag.Invoke(); }
    void OnEndDrag(PointerEventData&) override { onEndDrag.Invoke(); }

private:
    const UiEvent& EventFor(PointerEvent e) const;
};

}  // namespace platform
