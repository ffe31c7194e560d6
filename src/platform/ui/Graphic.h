#pragma once
// Something a canvas draws: a coloured element that, with raycastTarget,
// also catches pointer presses (and hides what lies under it from them).
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace platform {

class RectTransform;
class Canvas;

class Graphic : public Behaviour {
public:
    Color color;
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The root canvas this graphic draws on, or nullptr outside any canvas.
    Canvas* canvas() const;
};

}  // namespace platform
