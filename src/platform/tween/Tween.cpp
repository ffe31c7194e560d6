/*
 * Gives game code its way into the tween system. The static Tween calls forward to the current
 * engine's TweenSystem, which returns a TweenHandle holding only a system pointer and an id. Each
 * handle call looks the tween up again by that id and writes straight into its record, which the
 * system reads on its next step. When the lookup finds nothing the call changes nothing, and the
 * setters return the handle either way, so chains need no checks.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/tween/TweenSystem.h"

namespace platform {

// Compares a lowercased copy; `out` is written only on a match, so a caller can preset its
// default.
bool ParseLoopType(std::string_view name, LoopType& out) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "none") out = LoopType::None;
    else if (lower == "loop") out = LoopType::Loop;
    else if (lower == "pingpong") out = LoopType::PingPong;
    else return false;
    return true;
}

// ---- TweenHandle -----------------------------------------------------------------

bool TweenHandle::running() const { return system_ && system_->IsRunning(id_); }

// system_ is null in a default-made handle, such as the one returned when there was no object to
// tween. Find also gives null for a tween that has ended or been cancelled.
TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto* t = system_ ? system_->Find(id_) : nullptr) t->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetEase(const std::string& name) {
    auto* t = system_ ? system_->Find(id_) : nullptr;
    if (!t) return *this;
    // Left unset on purpose: ParseEase fills it only when it returns true, and only that branch
    // reads it.
    Ease e;
    if (ParseEase(name, e)) t->ease = e;
    else
        system_->engine_.log().Warning(TweenSystem::Describe(*t) + ": unknown easing '" + name + "', keeping " + EaseName(t->ease));
    return *this;
}

TweenHandle& TweenHandle::SetLoops(LoopType loop, int cycles) {
    if (auto* t = system_ ? system_->Find(id_) : nullptr) {
        t->loop = loop;
        // None forces a single leg, a negative count becomes -1, and 0 is raised to 1. PingPong
        // with 2 cycles goes to the target and back once.
        t->cycles = loop == LoopType::None ? 1 : (cycles < 0 ? -1 : std::max(1, cycles));
    }
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    // The comparison also turns NaN into 0. A delay set on a tween already under way holds it
    // where it is until the delay runs out.
    if (auto* t = system_ ? system_->Find(id_) : nullptr) t->delay = seconds > 0 ? seconds : 0;
    return *this;
}

TweenHandle& TweenHandle::SetSpeed(float unitsPerSecond) {
    auto* t = system_ ? system_->Find(id_) : nullptr;
    if (!t) return *this;
    // Only stored here: the system turns it into a duration when the tween starts, so setting it
    // later has no effect on that tween. Zero, negative, infinite and NaN speeds are refused, as
    // they give no usable duration.
    if (unitsPerSecond > 0 && std::isfinite(unitsPerSecond)) t->speed = unitsPerSecond;
    else
        system_->engine_.log().Warning(TweenSystem::Describe(*t) + ": speed " + std::to_string(unitsPerSecond) +
                                       " is not above 0; keeping the duration");
    return *this;
}

TweenHandle& TweenHandle::SetIgnoreTimeScale(bool ignore) {
    if (auto* t = system_ ? system_->Find(id_) : nullptr) t->ignoreTimeScale = ignore;
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void(float)> fn) {
    // Replaces the earlier callback, including the one passed to Tween::Value, whereas the
    // completion callbacks below add up and run in the order they were added.
    if (auto* t = system_ ? system_->Find(id_) : nullptr) t->onUpdate = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (auto* t = system_ ? system_->Find(id_) : nullptr) t->onComplete.push_back({std::move(fn)});
    return *this;
}

TweenHandle& TweenHandle::OnComplete(const std::string& operation, const platform::Value& arg) {
    // A null target stands for the tweened object, or a value tween's owner; it is resolved when
    // the call fires.
    return OnComplete(nullptr, operation, arg);
}

TweenHandle& TweenHandle::OnComplete(GameObject* target, const std::string& operation, const platform::Value& arg) {
    if (auto* t = system_ ? system_->Find(id_) : nullptr)
        t->onComplete.push_back({nullptr, Ref<GameObject>(target), true, operation, arg});
    return *this;
}

TweenHandle& TweenHandle::OnCycleComplete(std::function<void()> fn) {
    // The last leg counts too: its cycle callbacks run just before those of OnComplete.
    if (auto* t = system_ ? system_->Find(id_) : nullptr) t->onCycle.push_back({std::move(fn)});
    return *this;
}

TweenHandle& TweenHandle::OnCycleComplete(const std::string& operation, const platform::Value& arg) {
    return OnCycleComplete(nullptr, operation, arg);
}

TweenHandle& TweenHandle::OnCycleComplete(GameObject* target, const std::string& operation,
                                          const platform::Value& arg) {
    if (auto* t = system_ ? system_->Find(id_) : nullptr)
        t->onCycle.push_back({nullptr, Ref<GameObject>(target), true, operation, arg});
    return *this;
}

void TweenHandle::Cancel() {
    if (system_) system_->Cancel(id_);
}

// ---- Tween -------------------------------------------------------------------------

namespace {
// Fetched anew on each call rather than kept, so the calls follow whichever engine is current.
TweenSystem& Tweens() { return Engine::Current().System<TweenSystem>(); }
}  // namespace

TweenHandle Tween::ScaleTo(GameObject* object, const Vector3& scale, float duration) {
    return Tweens().ScaleTo(object, scale, duration);
}
TweenHandle Tween::RotateTo(GameObject* object, const Vector3& eulerDegrees, float duration, Space space) {
    return Tweens().RotateTo(object, eulerDegrees, duration, space);
}
TweenHandle Tween::MoveTo(GameObject* object, const Vector3& position, float duration, Space space) {
    return Tweens().MoveTo(object, position, duration, space);
}
TweenHandle Tween::Value(GameObject* owner, float from, float to, float duration, std::function<void(float)> onUpdate) {
    return Tweens().Value(owner, from, to, duration, std::move(onUpdate));
}
void Tween::Cancel(TweenId id) { Tweens().Cancel(id); }
int Tween::CancelAll(GameObject* object) { return Tweens().CancelAll(object); }
bool Tween::IsRunning(TweenId id) { return Tweens().IsRunning(id); }
int Tween::Count(GameObject* object) { return Tweens().Count(object); }

}  // namespace platform
