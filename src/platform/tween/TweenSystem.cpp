/*
 * Owns the tweens and moves them on once per frame. Add files a record, and OnAnimate passes it to
 * Step, which waits out the delay, calls Begin once to fix the end values, then writes each new
 * value through Apply and reports finished legs through Fire. Callbacks may create or cancel
 * tweens in the middle of this, so ending a tween only sets its dead flag and new ones wait in
 * added_. OnAnimate erases the dead and takes in the new once its loop is over.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace platform {

namespace {

// Bounds the legs one update may complete, so a very short looping tween
// after a long frame cannot spin.
constexpr int kMaxLegsPerStep = 64;

// The numbers are positions in the Property enum: 1 and 2 are the rotations, 3 and 4 the
// positions, while scale and number stand alone. Reordering that enum breaks the grouping.
bool SameGroup(int a, int b) {
    // Local and world variants of a property drive the same transform values.
    auto group = [](int p) { return p == 1 || p == 2 ? 1 : (p == 3 || p == 4 ? 3 : p); };
    return group(a) == group(b);
}

}  // namespace

std::string TweenSystem::Describe(const Active& t) {
    const GameObject* go = t.object.get();
    return go ? "tween of " + go->Path() : std::string("tween");
}

// ---- Making tweens ---------------------------------------------------------------

TweenHandle TweenSystem::Add(GameObject* object, Property property, const Vector3& goal, float duration) {
    // Only a number tween can do without an object. The empty handle returned here lets chained
    // setters run without effect.
    if (property != Property::Number && !object) {
        engine_.log().Warning("tween not started: no object to tween");
        return {};
    }
    // Written as a negation so that NaN is caught along with negative durations.
    if (!(duration >= 0)) {
        engine_.log().Warning((object ? "tween of " + object->Path() : std::string("tween")) + ": duration " + std::to_string(duration) +
                              " is not a time; it plays at once");
        duration = 0;
    }
    auto t = std::make_unique<Active>();
    t->id = nextId_++;
    t->property = property;
    t->object = object;
    // Kept apart from the reference, which reads as null once the object is removed; the flag then
    // still tells a removed object from one never given.
    t->hasObject = object != nullptr;
    t->goal = goal;
    t->duration = duration;
    // Made before the record is moved away. While OnAnimate is looping the record goes to added_,
    // so a tween made in a callback takes its first step on the next frame.
    TweenHandle handle(this, t->id);
    (running_ ? added_ : tweens_).push_back(std::move(t));
    return handle;
}

TweenHandle TweenSystem::ScaleTo(GameObject* object, const Vector3& scale, float duration) {
    return Add(object, Property::Scale, scale, duration);
}

TweenHandle TweenSystem::RotateTo(GameObject* object, const Vector3& eulerDegrees, float duration, Space space) {
    return Add(object, space == Space::Self ? Property::LocalRotation : Property::Rotation, eulerDegrees, duration);
}

TweenHandle TweenSystem::MoveTo(GameObject* object, const Vector3& position, float duration, Space space) {
    return Add(object, space == Space::Self ? Property::LocalPosition : Property::Position, position, duration);
}

TweenHandle TweenSystem::Value(GameObject* owner, float from, float to, float duration,
                               std::function<void(float)> onUpdate) {
    TweenHandle h = Add(owner, Property::Number, Vector3{to, 0, 0}, duration);
    // Unlike the transform properties, a number has nowhere to be read from at the start, so its
    // start value is stored now.
    if (Active* t = Find(h.id())) {
        t->from = Vector3{from, 0, 0};
        t->onUpdate = std::move(onUpdate);
    }
    return h;
}

// ---- Queries and cancelling --------------------------------------------------------------

TweenSystem::Active* TweenSystem::Find(TweenId id) {
    // Both lists are searched so that a tween made inside a callback can be configured at once. A
    // dead record reads as absent even before it is erased.
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list)
            if (t->id == id) return t->dead ? nullptr : t.get();
    return nullptr;
}

const TweenSystem::Active* TweenSystem::Find(TweenId id) const { return const_cast<TweenSystem*>(this)->Find(id); }

void TweenSystem::Cancel(TweenId id) {
    // Marks and does not erase, because the caller may be a callback of this very tween, with Step
    // still holding a reference to it.
    if (Active* t = Find(id)) t->dead = true;
}

int TweenSystem::CancelAll(GameObject* object) {
    int n = 0;
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list)
            if (!t->dead && t->hasObject && t->object.identity() == object) {
                t->dead = true;
                ++n;
            }
    return n;
}

bool TweenSystem::IsRunning(TweenId id) const { return Find(id) != nullptr; }

int TweenSystem::Count(GameObject* object) const {
    int n = 0;
    // Tweens still waiting on a delay or on an inactive object are included.
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list)
            if (!t->dead && t->hasObject && t->object.get() == object) ++n;
    return n;
}

std::size_t TweenSystem::count() const {
    std::size_t n = 0;
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list)
            if (!t->dead) ++n;
    return n;
}

// ---- Running ---------------------------------------------------------------------------

Vector3 TweenSystem::Read(const Active& t) const {
    // Needs a living object; Step has checked that before it calls Begin.
    const Transform& tr = t.object.get()->transform();
    switch (t.property) {
        case Property::Scale: return tr.localScale();
        case Property::LocalRotation: return tr.localEulerAngles();
        case Property::Rotation: return tr.eulerAngles();
        case Property::LocalPosition: return tr.localPosition();
        case Property::Position: return tr.position();
        case Property::Number: break;
    }
    return t.from;
}

void TweenSystem::Begin(Active& t) {
    // Only tweens that have started are replaced below. One still in its delay survives and takes
    // the property over when its own turn comes.
    t.started = true;
    if (t.property != Property::Number) {
        // The newest tween of a property takes it over.
        for (auto* list : {&tweens_, &added_})
            for (auto& other : *list)
                if (other.get() != &t && !other->dead && other->started && other->hasObject &&
                    other->object.identity() == t.object.identity() &&
                    SameGroup(static_cast<int>(other->property), static_cast<int>(t.property)))
                    other->dead = true;
        t.from = Read(t);
        t.to = t.goal;
        // The target is rebuilt from the start angle plus the shortest turn, so it may leave the
        // usual range: from 350 to a goal of 10 it becomes 370, a turn of 20 degrees.
        if (t.property == Property::Rotation || t.property == Property::LocalRotation)
            for (int i = 0; i < 3; ++i) t.to[i] = t.from[i] + math::DeltaAngle(t.from[i], t.goal[i]);
    } else {
        t.to = t.goal;
    }
    // Must follow the lines that set both ends. A move of 6 units at speed 3 lasts 2 seconds; with
    // no distance the duration is 0 and the leg ends at once.
    if (t.speed > 0) t.duration = glm::length(t.to - t.from) / t.speed;
}

void TweenSystem::Apply(Active& t, float eased) {
    // A backward leg swaps the ends instead of reversing the curve. Going back from 10 to 0, an
    // eased share of 0.25 gives 7.5. Shares outside 0..1 are not clamped, which lets the curves
    // overshoot.
    const Vector3& a = t.forward ? t.from : t.to;
    const Vector3& b = t.forward ? t.to : t.from;
    const Vector3 v = a + (b - a) * eased;
    if (t.property != Property::Number) {
        Transform& tr = t.object.get()->transform();
        switch (t.property) {
            case Property::Scale: tr.SetLocalScale(v); break;
            case Property::LocalRotation: tr.SetLocalEulerAngles(v); break;
            case Property::Rotation: tr.SetEulerAngles(v); break;
            case Property::LocalPosition: tr.SetLocalPosition(v); break;
            case Property::Position: tr.SetPosition(v); break;
            case Property::Number: break;
        }
    }
    if (t.onUpdate) {
        const float shown = t.property == Property::Number ? v.x : eased;
        // Called through a copy, since the callback may set a new OnUpdate on its own tween and so
        // destroy the function while it runs.
        auto fn = t.onUpdate;
        engine_.Guard(nullptr, "tween update", [&] { fn(shown); });
    }
}

void TweenSystem::Fire(Active& t, std::vector<Call>& calls) {
    const std::vector<Call> due = calls;  // a callback may add more, or cancel this tween
    for (const Call& c : due) {
        if (c.fn) {
            engine_.Guard(nullptr, "tween callback", c.fn);
            continue;
        }
        // Falls back to the tween's object only if no target was given; a given target that has
        // since been removed is skipped.
        GameObject* target = c.target.identity() ? c.target.get() : t.object.get();
        if (!target) continue;  // removed since: nothing to tell
        if (target->SendMessage(c.operation, c.arg) == 0)
            engine_.log().Warning(Describe(t) + ": no component on " + target->Path() +
                                  " has the operation " + c.operation);
    }
}

void TweenSystem::Step(Active& t, float dt) {
    if (t.hasObject) {
        GameObject* go = t.object.get();
        if (!go) {
            t.dead = true;  // its object was removed
            return;
        }
        // Returns before any time is counted, so both the delay and the progress stand still while
        // the object is inactive.
        if (!go->activeInHierarchy()) return;
    }
    if (t.delay > 0) {
        t.delay -= dt;
        if (t.delay > 0) return;
        // Time left over from the delay goes to the tween: a delay of 0.05 with a step of 0.08
        // leaves 0.03.
        dt = -t.delay;
        t.delay = 0;
    }
    if (!t.started) Begin(t);
    t.elapsed += dt;
    // A long step can finish several legs. With a duration of 0.1 and a step of 0.25, a looping
    // tween completes two legs and ends halfway through the third. If the leg limit is hit, the
    // remaining time stays in elapsed for the next update.
    for (int leg = 0; leg < kMaxLegsPerStep; ++leg) {
        const float p = t.duration > 0 ? std::min(1.0f, t.elapsed / t.duration) : 1.0f;
        Apply(t, Evaluate(t.ease, p));
        // The update callback may have cancelled the tween, so dead is checked again here and
        // after the cycle callbacks.
        if (t.dead || p < 1) return;
        t.elapsed = t.duration > 0 ? t.elapsed - t.duration : 0;
        ++t.legsDone;
        Fire(t, t.onCycle);
        if (t.dead) return;
        if (t.loop == LoopType::None || (t.cycles >= 0 && t.legsDone >= t.cycles)) {
            // Set before the callbacks run, so they already see the tween as ended and calls on
            // its handle do nothing.
            t.dead = true;
            Fire(t, t.onComplete);
            return;
        }
        if (t.loop == LoopType::PingPong) t.forward = !t.forward;
        if (t.duration <= 0) return;  // a zero-length loop plays one leg per frame
    }
}

void TweenSystem::OnAnimate(float deltaTime, float unscaledDeltaTime) {
    running_ = true;
    // Nothing is erased or added to tweens_ during the loop, which keeps the indexes valid.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        Active& t = *tweens_[i];
        if (!t.dead) Step(t, t.ignoreTimeScale ? unscaledDeltaTime : deltaTime);
    }
    running_ = false;
    // Runs before added_ is taken in, so a new tween that was already cancelled stays, skipped,
    // until the next frame's sweep.
    std::erase_if(tweens_, [](const std::unique_ptr<Active>& t) { return t->dead; });
    for (auto& t : added_) tweens_.push_back(std::move(t));
    added_.clear();
}

void TweenSystem::OnSceneCleared() {
    // Tweens without an object belong to the scene that made them: their
    // callbacks may reach components that are gone now.
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list)
            if (!t->hasObject || !t->object) t->dead = true;
}

}  // namespace platform
