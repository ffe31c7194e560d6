/*
 * Finds the layout box and root canvas of a drawn element and registers the fields its scene data
 * can set.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/Registry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace platform {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const {
    Canvas* found = nullptr;
    // The walk does not stop at the first hit: each canvas higher up replaces the last, leaving
    // the outermost.
    for (const Transform* t = transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

}  // namespace platform

using platform::Graphic;
MECHA_COMPONENT(Graphic) {
    t.Field("color", &Graphic::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
}
