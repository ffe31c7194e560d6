#pragma once
// Routes pointer input (the mouse and each touch) to the UI. It runs in the
// input phase of the frame, after the input system has read this frame's
// device events (order kOrder), so buttons click before any Update sees the
// frame.
//
// A press hit-tests the graphics that catch pointers (raycastTarget, active
// and enabled) from the top down: canvases by sortingOrder, later drawn on
// top; inside a canvas, later in the hierarchy on top. The element hit, or
// the first parent that takes the event, receives it (see PointerHandler):
//   - press and release over the same clickable element: a click;
//   - moving a pressed pointer past dragThreshold pixels: begin drag, drag
//     on every move, end drag on release, to the first element that takes
//     drags; a drag that goes elsewhere than the press cancels the press, so
//     the button it began on does not click.
// Code (and the automation interface) can feed pointers directly with
// PointerDown/PointerMove/PointerUp; they take effect at once.
#include <map>
#include <set>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerHandler.h"

namespace platform {

class Engine;
class GameObject;
class Graphic;

class EventSystem : public EngineSystem {
public:
    static constexpr int kOrder = 100;
    static constexpr float kDefaultDragThreshold = 10;

    explicit EventSystem(Engine& engine) : engine_(engine) {}
    int order() const override { return kOrder; }
    void OnInput() override;
    void OnSceneCleared() override { pointers_.clear(); }

    float dragThreshold = kDefaultDragThreshold;
    // Off: OnInput leaves the devices alone (pointers come only from code).
    bool readDevices = true;

    void PointerDown(int pointerId, const Vector2& screen);
    void PointerMove(int pointerId, const Vector2& screen);
    void PointerUp(int pointerId, const Vector2& screen);
    // Press and release at one point.
    void Tap(const Vector2& screen, int pointerId = PointerEventData::kMouse);

    // The object of the top-most graphic at a screen point, or nullptr.
    GameObject* Raycast(const Vector2& screen) const;
    // Every graphic that catches pointers, bottom first.
    std::vector<Graphic*> RaycastTargets() const;
    // True while the pointer is held on (or is over) a UI element.
    bool IsPointerOverGameObject(int pointerId = PointerEventData::kMouse) const;
    bool IsPressed(int pointerId) const { return pointers_.count(pointerId) != 0; }

    // The first object from `from` up through its parents with an enabled
    // component that takes `event`.
    static GameObject* FindHandler(GameObject* from, PointerEvent event);

private:
    struct Pointer {
        PointerEventData data;
        Ref<GameObject> pressTarget, clickTarget, dragTarget;
        bool eligibleForClick = true;
    };
    void Send(GameObject* target, PointerEvent event, PointerEventData& data);
    void PollDevices();

    Engine& engine_;
    std::map<int, Pointer> pointers_;
    std::map<int, Vector2> lastPositions_;
    std::set<int> fingers_;  // touches pressed and not yet released
};

}  // namespace platform
