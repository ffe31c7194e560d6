#pragma once
// What the event system tells UI components about a pointer (the mouse or
// one touch). A component that reacts to pointers derives from Behaviour and
// PointerHandler and says which events it takes; the event system sends each
// event to the first object, from the element under the pointer up through
// its parents, that has an enabled component taking it, and to every such
// component of that object.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {

class GameObject;

enum class PointerEvent { Down, Up, Click, BeginDrag, Drag, EndDrag };

struct PointerEventData {
    int pointerId = 0;           // kMouse, or a touch's finger id
    Vector2 position{0, 0};      // screen pixels, origin bottom-left
    Vector2 pressPosition{0, 0};
    Vector2 delta{0, 0};         // since the previous event of this pointer
    Ref<GameObject> pressed;     // the object the press went to
    bool dragging = false;

    static constexpr int kMouse = -1;
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool Takes(PointerEvent event) const = 0;
    // False: drags begin at once instead of after the drag threshold
    // (sliders and joysticks follow the finger from the press on).
    virtual bool UsesDragThreshold() const { return true; }

    virtual void OnPointerDown(PointerEventData&) {}
    virtual void OnPointerUp(PointerEventData&) {}
    virtual void OnPointerClick(PointerEventData&) {}
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData&) {}
    virtual void OnEndDrag(PointerEventData&) {}
};

}  // namespace platform
