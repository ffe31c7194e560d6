#pragma once
// Tweens: animate an object's scale, rotation (Euler angles) or position to a
// target, or a plain number from one value to another, over a duration or
// at a speed, with an easing curve, a delay, a loop mode and callbacks. The
// TweenSystem runs them in the animation phase of the frame.
//
//     Tween::ScaleTo(button, {0.9f, 1.0f, 1.0f}, 0.3f)
//         .SetEase(Ease::OutElastic)
//         .SetLoops(LoopType::PingPong)
//         .OnCycleComplete("scaleeffect");          // an operation on the button's object
//     Tween::RotateTo(icon, {0, 0, -15}, 0).SetSpeed(60).SetEase("linear");
//     Tween::Value(counter, 0, 1000, 0.5f, [&](float v) { text->text = std::to_string(int(v)); });
//
// Behaviour worth knowing:
// - A tween starts at the first update after it is made (after its delay):
//   that is when it reads its start value, and when a speed becomes a
//   duration (distance / speed; degrees for rotations).
// - A new tween of the same property on the same object replaces the
//   running one when it starts (no callbacks for the replaced one).
// - Loop modes: None plays once; Loop restarts from the start value;
//   PingPong runs to the target and back, each leg with the same curve.
//   `cycles` counts legs; -1 (the default for the loop modes) repeats forever.
// - OnCycleComplete fires at the end of every leg; OnComplete once, when the
//   tween ends (a tween that loops forever never ends).
// - Rotations take the shorter way round on each axis.
// - A tween of a removed object stops silently; one of an inactive object
//   waits until it is active again. Cancelled tweens fire no callbacks.
// - ignoreTimeScale: run on unscaled time, so the tween plays while the game
//   is paused.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/core/Value.h"
#include "platform/tween/Easing.h"

namespace platform {

class GameObject;
class TweenSystem;

enum class LoopType { None, Loop, PingPong };
// "none", "loop", "pingPong" (case does not matter). False for other names.
bool ParseLoopType(std::string_view name, LoopType& out);

using TweenId = std::uint64_t;

// Refers to one tween by id; every call is safe after the tween ended (it
// then does nothing). Configure a tween right after making it.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(TweenSystem* system, TweenId id) : system_(system), id_(id) {}

    TweenId id() const { return id_; }
    bool running() const;

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetEase(const std::string& name);  // an unknown name is logged, the curve kept
    TweenHandle& SetLoops(LoopType loop, int cycles = -1);
    TweenHandle& SetDelay(float seconds);
    // Units per second (degrees per second for rotations), replacing the duration.
    TweenHandle& SetSpeed(float unitsPerSecond);
    TweenHandle& SetIgnoreTimeScale(bool ignore = true);

    TweenHandle& OnUpdate(std::function<void(float value)> fn);  // value tweens: the value; others: the eased share
    TweenHandle& OnComplete(std::function<void()> fn);
    // Calls an operation by name on the tweened object (SendMessage), or on `target`.
    TweenHandle& OnComplete(const std::string& operation, const Value& arg = {});
    TweenHandle& OnComplete(GameObject* target, const std::string& operation, const Value& arg = {});
    TweenHandle& OnCycleComplete(std::function<void()> fn);
    TweenHandle& OnCycleComplete(const std::string& operation, const Value& arg = {});
    TweenHandle& OnCycleComplete(GameObject* target, const std::string& operation, const Value& arg = {});

    void Cancel();

private:
    TweenSystem* system_ = nullptr;
    TweenId id_ = 0;
};

// The running engine's tweens, spelt as game code calls them.
class Tween {
public:
    static TweenHandle ScaleTo(GameObject* object, const Vector3& scale, float duration);
    static TweenHandle RotateTo(GameObject* object, const Vector3& eulerDegrees, float duration,
                                Space space = Space::World);
    static TweenHandle MoveTo(GameObject* object, const Vector3& position, float duration, Space space = Space::World);
    // A number from `from` to `to`, handed to `onUpdate` each frame; it stops
    // with `owner` when that is removed (no owner: runs to its end).
    static TweenHandle Value(GameObject* owner, float from, float to, float duration,
                             std::function<void(float)> onUpdate);

    static void Cancel(TweenId id);
    static int CancelAll(GameObject* object);  // how many were cancelled
    static bool IsRunning(TweenId id);
    static int Count(GameObject* object);
};

}  // namespace platform
