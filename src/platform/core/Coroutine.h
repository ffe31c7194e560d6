#pragma once
// Timed routines as C++20 coroutines. A component writes
//
//     Coroutine Blink() {
//         for (;;) { light->SetActive(!light->activeSelf()); co_await WaitForSeconds(0.5f); }
//     }
//     ... StartCoroutine(Blink());
//
// and the scheduler resumes it when its wait is over. A routine stops when its
// object is deactivated or removed, or by StopCoroutine / StopAllCoroutines.
// Waits never end in the frame they began; scaled waits stand still at time
// scale 0, real-time waits do not.
//
// GCC 12 destroys a capturing lambda twice when it is part of a temporary
// awaited in place (`co_await WaitUntil{[x] {...}}`): name the wait first,
//     const WaitUntil ready{[this] { return door->open; }};
//     co_await ready;
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace platform {

struct Routine;

class Coroutine {
public:
    struct promise_type {
        Routine* routine = nullptr;
        std::exception_ptr error;
        Coroutine get_return_object() { return Coroutine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : handle_(h) {}
    Coroutine(Coroutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Coroutine& operator=(Coroutine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Coroutine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

    // `co_await Child()` runs the child routine to its end, then continues.
    bool await_ready() const noexcept { return !handle_; }
    void await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

// Identifies a started routine; empty when the routine ended at once.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    // `co_await handle` waits until that routine has ended.
    bool await_ready() const noexcept { return id == 0; }
    void await_suspend(Coroutine::Handle h) const;
    void await_resume() const noexcept {}
};

// The waits a routine can co_await.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const;
    void await_resume() const noexcept {}
};
// The next frame (frames = 1) or a later one.
struct WaitFrames {
    int frames = 1;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const;
    void await_resume() const noexcept {}
};
inline WaitFrames NextFrame() { return WaitFrames{1}; }
struct WaitForFixedUpdate {
    int steps = 1;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const;
    void await_resume() const noexcept {}
};
// Checked once a frame after Update, until the predicate holds.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitWhile {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace platform
