#pragma once
// The layout of a UI element, beside its Transform: a box placed inside the
// parent element's box. The anchors (0..1 fractions of the parent box) mark
// where the element's corners are tied to; with equal anchors the element
// keeps its size and sits at a point of the parent, with spread anchors it
// stretches with the parent. sizeDelta is the size beyond the anchor span,
// anchoredPosition the pivot's offset from its anchor point, the pivot the
// point (0..1 of its own box) it is placed and scaled by. The transform's
// local scale (x, y) scales the element and its children about the pivot.
//
// Lengths are canvas units; the canvas turns them into screen pixels (origin
// at the bottom-left, y up). The parent box is that of the nearest ancestor
// with a RectTransform, or the whole screen under a root Canvas.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace platform {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 size() const { return {width, height}; }
    bool Contains(const Vector2& p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

class RectTransform : public Behaviour {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    // The element's box on the screen, in pixels.
    Rect ScreenRect() const;
    // The pivot on the screen, in pixels.
    Vector2 ScreenPosition() const;
    // Pixels per canvas unit here (canvas scale times the local scales above).
    float PixelScale() const;
    // The box in its own units, relative to the pivot.
    Rect rect() const;
    // A screen point in this element's own units, relative to its pivot.
    Vector2 ScreenToLocalPoint(const Vector2& screen) const;

    void SetSizeWithCurrentAnchors(bool horizontal, float size);

private:
    struct Layout {
        Rect box;            // pixels
        Vector2 scale{1, 1};  // pixels per unit, per axis
    };
    static Layout ParentLayout(const GameObject& object);
    Layout Compute() const;
};

}  // namespace platform
