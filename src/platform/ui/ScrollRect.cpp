/*
 * Moves the content by each drag step and passes the drag on as events. The dragging flag changes
 * before the begin and end events fire, so their listeners already see the new state.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/core/Registry.h"

namespace platform {

void ScrollRect::OnBeginDrag(PointerEventData&) {
    dragging_ = true;
    onBeginDrag.Invoke();
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (RectTransform* c = content.get()) {
        // The content moves in its parent's units.
        const Transform* parent = c->transform()->parent();
        const RectTransform* box = parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
        // Compute multiplies anchoredPosition by the parent's scale, so the pointer's pixels are
        // divided by it first: 10 pixels at scale 2 move the content 5 units. A zero scale moves
        // nothing.
        const float scale = box ? box->PixelScale() : 1;
        const Vector2 d = scale != 0 ? e.delta / scale : Vector2{0};
        if (horizontal) c->anchoredPosition.x += d.x;
        if (vertical) c->anchoredPosition.y += d.y;
    }
    onDrag.Invoke();
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
    onEndDrag.Invoke();
}

}  // namespace platform

using platform::ScrollRect;
MECHA_COMPONENT(ScrollRect) {
    t.Field("content", &ScrollRect::content);
    t.Field("horizontal", &ScrollRect::horizontal);
    t.Field("vertical", &ScrollRect::vertical);
    t.Field("onBeginDrag", &ScrollRect::onBeginDrag);
    t.Field("onDrag", &ScrollRect::onDrag);
    t.Field("onEndDrag", &ScrollRect::onEndDrag);
}
