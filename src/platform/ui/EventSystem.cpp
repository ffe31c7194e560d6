/*
 * Turns mouse and touch input into press, click and drag hooks on interface elements. PointerDown
 * raycasts once and stores the press, click and drag targets in pointers_ under the pointer's id;
 * PointerMove and PointerUp work from that entry, so a drag stays with its element after the
 * pointer leaves it. Send delivers the hooks. lastPositions_ outlives the press, which lets hover
 * queries work with nothing held down.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <set>

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {

bool Takes(Behaviour* b, PointerEvent event) {
    if (!b->alive() || !b->isActiveAndEnabled()) return false;
    auto* h = dynamic_cast<PointerHandler*>(b);
    return h && h->Takes(event);
}

bool TakesDrag(Behaviour* b) {
    // Handling any one of the three is enough, so a component that takes only Drag is still found
    // by the search for BeginDrag.
    return Takes(b, PointerEvent::BeginDrag) || Takes(b, PointerEvent::Drag) || Takes(b, PointerEvent::EndDrag);
}

}  // namespace

GameObject* EventSystem::FindHandler(GameObject* from, PointerEvent event) {
    // The search climbs from the hit object to the nearest ancestor that takes the event, so a
    // press on a button's label reaches the button.
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (event == PointerEvent::BeginDrag ? TakesDrag(c.get()) : Takes(c.get(), event)) return t->gameObject();
    return nullptr;
}

void EventSystem::Send(GameObject* target, PointerEvent event, PointerEventData& data) {
    if (!target || !target->alive()) return;
    // The list is copied because a hook may add or remove components while it is walked. Takes is
    // asked again before each call, since an earlier hook may have disabled a later component.
    std::vector<Behaviour*> comps;
    for (const auto& c : target->components()) comps.push_back(c.get());
    for (Behaviour* b : comps) {
        if (!Takes(b, event)) continue;
        auto* h = dynamic_cast<PointerHandler*>(b);
        // The event's number indexes these names, so they must stay in the order of PointerEvent.
        static constexpr const char* kHooks[] = {"OnPointerDown", "OnPointerUp", "OnPointerClick",
                                                 "OnBeginDrag",   "OnDrag",      "OnEndDrag"};
        engine_.Guard(b, kHooks[static_cast<int>(event)], [&] {
            switch (event) {
                case PointerEvent::Down: h->OnPointerDown(data); break;
                case PointerEvent::Up: h->OnPointerUp(data); break;
                case PointerEvent::Click: h->OnPointerClick(data); break;
                case PointerEvent::BeginDrag: h->OnBeginDrag(data); break;
                case PointerEvent::Drag: h->OnDrag(data); break;
                case PointerEvent::EndDrag: h->OnEndDrag(data); break;
            }
        });
    }
}

std::vector<Graphic*> EventSystem::RaycastTargets() const {
    std::vector<Canvas*> roots;
    for (Canvas* c : engine_.FindObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<Graphic*> out;
    for (Canvas* c : roots)
        for (Graphic* g : c->gameObject()->GetComponentsInChildren<Graphic>())
            if (g->raycastTarget && g->isActiveAndEnabled() && g->rectTransform()) out.push_back(g);
    return out;
}

GameObject* EventSystem::Raycast(const Vector2& screen) const {
    const auto targets = RaycastTargets();
    // Targets are listed in drawing order, so going backwards finds the topmost one first.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it)
        if ((*it)->rectTransform()->ScreenRect().Contains(screen)) return (*it)->gameObject();
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    // A held press counts as over the interface even after the pointer has slid off the element.
    if (auto it = pointers_.find(pointerId); it != pointers_.end() && it->second.pressTarget) return true;
    auto last = lastPositions_.find(pointerId);
    return last != lastPositions_.end() && Raycast(last->second) != nullptr;
}

void EventSystem::PointerDown(int pointerId, const Vector2& screen) {
    if (pointers_.count(pointerId)) PointerUp(pointerId, screen);  // a lost release
    lastPositions_[pointerId] = screen;
    GameObject* hit = Raycast(screen);
    Pointer& p = pointers_[pointerId];
    p.data.pointerId = pointerId;
    p.data.position = p.data.pressPosition = screen;
    p.data.delta = {0, 0};
    // The three searches can end at different ancestors: on a button inside a draggable panel, the
    // button gets the press and click and the panel the drag.
    p.pressTarget = FindHandler(hit, PointerEvent::Down);
    p.clickTarget = FindHandler(hit, PointerEvent::Click);
    p.dragTarget = FindHandler(hit, PointerEvent::BeginDrag);
    p.data.pressed = p.pressTarget ? p.pressTarget : p.clickTarget;
    if (GameObject* target = p.pressTarget.get()) Send(target, PointerEvent::Down, p.data);
}

void EventSystem::PointerMove(int pointerId, const Vector2& screen) {
    lastPositions_[pointerId] = screen;
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    Pointer& p = it->second;
    p.data.delta = screen - p.data.position;
    p.data.position = screen;
    GameObject* drag = p.dragTarget.get();
    if (!p.data.dragging && drag) {
        bool threshold = false;
        // One component that wants the threshold sets it for the whole object; otherwise any
        // movement starts the drag.
        for (const auto& c : drag->components())
            if (TakesDrag(c.get()))
                if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h->UsesDragThreshold()) threshold = true;
        // The distance is measured from the press, not from the last step: with a threshold of 10,
        // moving (6, 8) in total gives exactly 10 and starts the drag.
        const bool moved = threshold ? glm::length(screen - p.data.pressPosition) >= dragThreshold
                                     : p.data.delta != Vector2{0, 0};
        if (moved) {
            // The first drag step covers the whole way from the press, so
            // dragged content stays under the finger.
            p.data.dragging = true;
            p.data.delta = screen - p.data.pressPosition;
            // When another object takes over the drag, the pressed one is released at once and
            // loses its click; clearing pressTarget stops PointerUp from sending a second Up. If
            // both are the same object, the press stays and a click can still follow.
            if (GameObject* press = p.pressTarget.get(); press && press != drag) {
                Send(press, PointerEvent::Up, p.data);
                p.pressTarget = nullptr;
                p.eligibleForClick = false;
            }
            Send(drag, PointerEvent::BeginDrag, p.data);
        }
    }
    // This also runs on the step that began the drag, so BeginDrag is followed at once by a Drag
    // with the same delta.
    if (p.data.dragging) Send(p.dragTarget.get(), PointerEvent::Drag, p.data);
}

void EventSystem::PointerUp(int pointerId, const Vector2& screen) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    // A release at a new position counts as a move first, so the drag gets its last step before it
    // ends.
    if (screen != it->second.data.position) PointerMove(pointerId, screen);
    // The hooks run by PointerMove may have ended this pointer, so the entry is looked up again.
    it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    // The entry leaves the map before the hooks run, so a hook that presses or releases the same
    // pointer does not meet the old state.
    Pointer p = std::move(it->second);
    pointers_.erase(it);
    p.data.position = screen;
    if (GameObject* press = p.pressTarget.get()) Send(press, PointerEvent::Up, p.data);
    // The release must lead to the same click target as the press: sliding from a button's label
    // to its edge still clicks, sliding off it does not.
    if (GameObject* click = p.clickTarget.get(); click && p.eligibleForClick)
        if (FindHandler(Raycast(screen), PointerEvent::Click) == click) Send(click, PointerEvent::Click, p.data);
    if (p.data.dragging) Send(p.dragTarget.get(), PointerEvent::EndDrag, p.data);
}

void EventSystem::Tap(const Vector2& screen, int pointerId) {
    PointerDown(pointerId, screen);
    PointerUp(pointerId, screen);
}

void EventSystem::OnInput() {
    if (readDevices) PollDevices();
}

// Touches each drive a pointer of their own (by finger id). The mouse is the
// primary pointer while no finger is down; a touch also moves the primary
// pointer, so it is not read again as the mouse.
void EventSystem::PollDevices() {
    InputSystem& input = engine_.System<InputSystem>();
    const auto& touches = input.touches();
    std::set<int> present;
    for (const Touch& t : touches) {
        present.insert(t.fingerId);
        switch (t.phase) {
            case TouchPhase::Began:
                PointerDown(t.fingerId, t.position);
                fingers_.insert(t.fingerId);
                break;
            case TouchPhase::Moved: PointerMove(t.fingerId, t.position); break;
            case TouchPhase::Stationary: break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                PointerUp(t.fingerId, t.position);
                fingers_.erase(t.fingerId);
                break;
        }
    }
    for (auto it = fingers_.begin(); it != fingers_.end();) {  // a finger gone without an end
        if (present.count(*it)) {
            ++it;
            continue;
        }
        auto last = lastPositions_.find(*it);
        // Released where the finger was last seen, so its elements still get their Up and EndDrag.
        PointerUp(*it, last != lastPositions_.end() ? last->second : Vector2{0, 0});
        it = fingers_.erase(it);
    }
    if (!touches.empty() || !fingers_.empty()) return;

    const PointerState& mouse = input.pointer();
    constexpr int id = PointerEventData::kMouse;
    // A press that came in the frame a touch ended is taken up now.
    if ((mouse.down || mouse.pressed) && !IsPressed(id)) PointerDown(id, mouse.position);
    if (mouse.position != lastPositions_[id] || mouse.delta != Vector2{0, 0}) PointerMove(id, mouse.position);
    // Tested apart from the press above, so a click that starts and ends within one frame still
    // sends both.
    if ((mouse.up || !mouse.pressed) && IsPressed(id)) PointerUp(id, mouse.position);
}

}  // namespace platform
