#pragma once
// A small pool of threads that helps the main thread through one job of the
// step at a time: the job is a number of independent tasks, and Run returns
// when every task is done. The calling thread takes tasks too, so a pool of
// no threads runs everything in order on the caller, and a pool whose
// threads are asleep or busy elsewhere never delays the job.
//
// Threads start at the first job that has more than one task. After a Wake
// (a job comes soon) a thread spins for a while, after a job only briefly;
// then it sleeps until the next job or Wake: an idle game burns no CPU.
//
// Which thread runs which task is not fixed: tasks whose results depend on
// one another must be one task. `slot` tells a task which thread runs it
// (0 the caller, 1..threads() the pool's), for scratch state of its own.
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace platform {

class Workers {
public:
    // `threads` beyond the caller's; negative: MECHA_WORKERS from the
    // environment, else one less than the machine's cores, at most
    // kMaxDefaultThreads.
    explicit Workers(int threads = -1);
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    // None by default: in the busy level (a hundred islands of a ball or
    // two each) a helper made the frame slower, not faster, on this kind of
    // machine: the bodies' and contacts' memory a helper writes travels back
    // to the main thread's core for the rest of the step.
    static constexpr int kMaxDefaultThreads = 0;

    int threads() const { return threads_; }
    int slots() const { return threads_ + 1; }

    // Runs task(i, slot) for every i in [0, count); returns when all have
    // returned. Tasks must not throw or call Run.
    template <class F>
    void Run(int count, F&& task) {
        RunJob(count, &task, [](void* f, int i, int slot) { (*static_cast<F*>(f))(i, slot); });
    }

    // A job comes soon: sleeping threads wake now and spin for it, so the
    // job does not wait for them to wake.
    void Wake();

private:
    using Thunk = void (*)(void*, int, int);
    void RunJob(int count, void* fn, Thunk thunk);
    void Start();
    void Loop(int slot);
    void TakeTasks(int slot);

    int threads_ = 0;
    std::vector<std::thread> pool_;

    // The job: written by the caller before `open_` names its round.
    void* fn_ = nullptr;
    Thunk thunk_ = nullptr;
    int count_ = 0;
    std::atomic<int> next_{0};
    std::atomic<int> done_{0};

    std::atomic<std::uint32_t> round_{0};  // bumped for each job and each Wake
    std::atomic<std::uint32_t> open_{0};   // the round of the job under way, 0 between jobs
    std::atomic<std::uint32_t> waking_{0};  // the round of the last Wake
    std::atomic<int> inside_{0};           // threads that may be reading the job
    std::atomic<int> sleepers_{0};
    std::atomic<bool> stop_{false};
    std::uint32_t lastRound_ = 0;
};

}  // namespace platform
