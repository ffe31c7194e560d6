/*
 * Works out how many pixels a canvas unit covers and where a canvas stands among nested ones,
 * reading the screen and the parent chain afresh on each call.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/render/Screen.h"
#include "platform/ui/EventSystem.h"

namespace platform {

float Canvas::ScaleFactor() const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor;
    const Screen& screen = engine().System<Screen>();
    // A zero reference side would divide by zero and a negative one has no logarithm.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    // Blending base-2 logarithms lets opposite ratios cancel: a 2560x360 screen against 1280x720
    // gives w = 1 and h = -1, so a match of 0.5 yields exp2(0) = 1.
    const float w = std::log2(static_cast<float>(screen.pixelWidth()) / referenceResolution.x);
    const float h = std::log2(static_cast<float>(screen.pixelHeight()) / referenceResolution.y);
    return std::exp2(math::LerpUnclamped(w, h, math::Clamp01(matchWidthOrHeight)));
}

void Canvas::Awake() { engine().System<EventSystem>(); }

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

}  // namespace platform

using platform::Canvas;
MECHA_COMPONENT(Canvas) {
    t.Field("sortingOrder", &Canvas::sortingOrder);
    t.Field("scaleMode", &Canvas::scaleMode);
    t.Field("referenceResolution", &Canvas::referenceResolution);
    t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    t.Field("scaleFactor", &Canvas::scaleFactor);
}
