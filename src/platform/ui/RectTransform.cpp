/*
 * Turns anchors, pivot, offsets and local scale into a box in screen pixels. Compute asks
 * ParentLayout for the parent's box and scale, and ParentLayout calls Compute on the nearest
 * ancestor with a RectTransform, so the two climb until a root canvas or the screen ends the
 * recursion. The public methods read that result or convert it back to units. Nothing is cached: a
 * changed field shows at the next call, and each call walks the ancestors again.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"

namespace platform {

RectTransform::Layout RectTransform::ParentLayout(const GameObject& object) {
    // A root canvas spans the screen, whatever its own rect says.
    if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
        const Screen& screen = object.engine().System<Screen>();
        const float s = canvas->ScaleFactor();
        return {{0, 0, static_cast<float>(screen.pixelWidth()), static_cast<float>(screen.pixelHeight())}, {s, s}};
    }
    // Objects without a RectTransform are passed over, so their own local scale has no effect on
    // the layout.
    if (const RectTransform* own = object.GetComponent<RectTransform>()) return own->Compute();
    if (const Transform* parent = object.transform().parent()) return ParentLayout(*parent->gameObject());
    const Screen& screen = object.engine().System<Screen>();
    return {{0, 0, static_cast<float>(screen.pixelWidth()), static_cast<float>(screen.pixelHeight())}, {1, 1}};
}

RectTransform::Layout RectTransform::Compute() const {
    const GameObject& self = *gameObject();
    // ParentLayout answers for a root canvas before it would call Compute, so this does not loop.
    if (const Canvas* canvas = self.GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) return ParentLayout(self);
    const Transform* parentT = self.transform().parent();
    Layout parent;
    if (parentT) {
        parent = ParentLayout(*parentT->gameObject());
    } else {
        const Screen& screen = engine().System<Screen>();
        parent = {{0, 0, static_cast<float>(screen.pixelWidth()), static_cast<float>(screen.pixelHeight())}, {1, 1}};
    }
    const Vector2 pmin = parent.box.min(), psize = parent.box.size();
    const Vector2 amin = pmin + anchorMin * psize;
    const Vector2 amax = pmin + anchorMax * psize;
    const Vector3 local = self.transform().localScale();
    const Vector2 k{local.x, local.y};
    // The local scale multiplies the anchor span as well as sizeDelta. With an 800x600 parent at
    // scale 2, centred anchors and pivot, sizeDelta 100x100 and anchoredPosition (10, 0), the size
    // is 200x200, the pivot lands at (420, 300) and the corner at (320, 200).
    const Vector2 size = ((amax - amin) + sizeDelta * parent.scale) * k;
    const Vector2 pivotAt = amin + (amax - amin) * pivot + anchoredPosition * parent.scale;
    const Vector2 min = pivotAt - pivot * size;
    return {{min.x, min.y, size.x, size.y}, parent.scale * k};
}

Rect RectTransform::ScreenRect() const { return Compute().box; }

Vector2 RectTransform::ScreenPosition() const {
    const Rect box = ScreenRect();
    return box.min() + pivot * box.size();
}

float RectTransform::PixelScale() const { return Compute().scale.x; }

Rect RectTransform::rect() const {
    const Layout l = Compute();
    // Dividing by the full scale also takes out the element's own local scale; an axis scaled to
    // zero gives 0 instead of a division by zero.
    const Vector2 size{l.scale.x != 0 ? l.box.width / l.scale.x : 0, l.scale.y != 0 ? l.box.height / l.scale.y : 0};
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::ScreenToLocalPoint(const Vector2& screen) const {
    const Layout l = Compute();
    const Vector2 at = l.box.min() + pivot * l.box.size();
    return {l.scale.x != 0 ? (screen.x - at.x) / l.scale.x : 0, l.scale.y != 0 ? (screen.y - at.y) / l.scale.y : 0};
}

void RectTransform::SetSizeWithCurrentAnchors(bool horizontal, float size) {
    const Transform* parentT = transform()->parent();
    const Layout parent = parentT ? ParentLayout(*parentT->gameObject()) : Layout{};
    const int axis = horizontal ? 0 : 1;
    const float parentUnits = parent.scale[axis] != 0 ? parent.box.size()[axis] / parent.scale[axis] : 0;
    // Solves Compute's size for sizeDelta, before local scale: 300 units in a 400 unit parent with
    // anchors 0 and 1 gives -100.
    sizeDelta[axis] = size - (anchorMax[axis] - anchorMin[axis]) * parentUnits;
}

}  // namespace platform

using platform::RectTransform;
MECHA_COMPONENT(RectTransform) {
    t.Field("anchorMin", &RectTransform::anchorMin);
    t.Field("anchorMax", &RectTransform::anchorMax);
    t.Field("pivot", &RectTransform::pivot);
    t.Field("anchoredPosition", &RectTransform::anchoredPosition);
    t.Field("sizeDelta", &RectTransform::sizeDelta);
}
