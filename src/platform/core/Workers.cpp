#include "platform/core/Workers.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace platform {

namespace {

// How long a thread looks for work before it sleeps: after Wake, long enough
// to cover the step's work before its job; after a job, briefly (a step has
// one or two jobs close together), so that a thread spins only while the
// physics step runs, not between frames.
constexpr auto kWakeSpin = std::chrono::microseconds(150);
constexpr auto kJobSpin = std::chrono::microseconds(10);

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

int DefaultThreads() {
    // MECHA_WORKERS sets the number for a whole run (to compare).
    if (const char* set = std::getenv("MECHA_WORKERS")) {
        char* end = nullptr;
        const long n = std::strtol(set, &end, 10);
        if (end != set && *end == 0 && n >= 0) return static_cast<int>(std::min(n, 64L));
    }
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 0, Workers::kMaxDefaultThreads);
}

}  // namespace

Workers::Workers(int threads) : threads_(threads < 0 ? DefaultThreads() : threads) {}

Workers::~Workers() {
    if (pool_.empty()) return;
    stop_.store(true);
    round_.fetch_add(1);
    round_.notify_all();
    for (std::thread& t : pool_) t.join();
}

void Workers::Start() {
    pool_.reserve(threads_);
    for (int slot = 1; slot <= threads_; ++slot) pool_.emplace_back([this, slot] { Loop(slot); });
}

void Workers::Wake() {
    if (pool_.empty()) return;
    if (++lastRound_ == 0) ++lastRound_;
    waking_.store(lastRound_, std::memory_order_relaxed);
    round_.store(lastRound_);
    if (sleepers_.load() > 0) round_.notify_all();
}

void Workers::RunJob(int count, void* fn, Thunk thunk) {
    if (count <= 0) return;
    if (threads_ == 0 || count == 1) {
        for (int i = 0; i < count; ++i) thunk(fn, i, 0);
        return;
    }
    if (pool_.empty()) Start();
    fn_ = fn;
    thunk_ = thunk;
    count_ = count;
    next_.store(0, std::memory_order_relaxed);
    done_.store(0, std::memory_order_relaxed);
    if (++lastRound_ == 0) ++lastRound_;  // 0 means "no job"
    open_.store(lastRound_);
    round_.store(lastRound_);
    if (sleepers_.load() > 0) round_.notify_all();
    TakeTasks(0);
    while (done_.load(std::memory_order_acquire) < count) Pause();
    // A thread that saw the job open is still inside it (if only to find no
    // task left) until it says so; the next job may not overwrite it before.
    open_.store(0);
    while (inside_.load() > 0) Pause();
}

void Workers::TakeTasks(int slot) {
    for (;;) {
        const int i = next_.fetch_add(1, std::memory_order_relaxed);
        if (i >= count_) return;
        thunk_(fn_, i, slot);
        done_.fetch_add(1, std::memory_order_release);
    }
}

void Workers::Loop(int slot) {
    std::uint32_t seen = round_.load();
    while (!stop_.load(std::memory_order_relaxed)) {
        // Spin for a while, then sleep until the round changes.
        std::uint32_t round = round_.load(std::memory_order_acquire);
        const auto until = std::chrono::steady_clock::now() + (seen == waking_.load(std::memory_order_relaxed) ? kWakeSpin : kJobSpin);
        for (int n = 1; round == seen; ++n) {
            Pause();
            round = round_.load(std::memory_order_acquire);
            if (round == seen && n % 64 == 0 && std::chrono::steady_clock::now() > until) {
                sleepers_.fetch_add(1);
                while ((round = round_.load()) == seen) round_.wait(seen);
                sleepers_.fetch_sub(1);
            }
        }
        seen = round;
        // Paired with RunJob's closing: either it sees this thread inside, or
        // this thread sees the job closed.
        inside_.fetch_add(1);
        if (open_.load() != 0) TakeTasks(slot);
        inside_.fetch_sub(1);
    }
}

}  // namespace platform
