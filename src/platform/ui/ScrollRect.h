#pragma once
// A scroll area: dragging anywhere over it moves its content rect along the
// allowed axes, and calls onBeginDrag, onDrag and onEndDrag. A drag that
// starts on a button inside the area scrolls and cancels the button's press.
#include "platform/core/Behaviour.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class ScrollRect : public Behaviour, public PointerHandler {
public:
    Ref<RectTransform> content;
    bool horizontal = true;
    bool vertical = true;
    UiEvent onBeginDrag, onDrag, onEndDrag;

    bool isDragging() const { return dragging_; }

    bool Takes(PointerEvent e) const override {
        return e == PointerEvent::BeginDrag || e == PointerEvent::Drag || e == PointerEvent::EndDrag;
    }
    void OnBeginDrag(PointerEventData&) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData&) override;
    void OnDisable() override { dragging_ = false; }

private:
    bool dragging_ = false;
};

}  // namespace platform
