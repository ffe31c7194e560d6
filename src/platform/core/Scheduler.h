#pragma once
// Delayed calls by name and timed routines. Delayed calls count scaled game
// time, survive deactivation and die with their object; routines stop when
// their object is deactivated. Both stand still at time scale 0.
#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Coroutine.h"
#include "platform/core/Object.h"

namespace platform {

class Behaviour;
class Engine;
struct OpInfo;

struct InvokeEntry {
    double due = 0;
    double interval = -1;  // < 0: once
    std::uint64_t seq = 0;
    Behaviour* target = nullptr;
    std::shared_ptr<LifeToken> life;
    const OpInfo* op = nullptr;
    std::string name;
    bool cancelled = false;
};

struct Routine {
    enum class Wait { Ready, Seconds, Realtime, Frames, FixedSteps, Until, While, Routine };

    std::uint64_t id = 0;
    Behaviour* owner = nullptr;
    std::shared_ptr<LifeToken> ownerLife;
    Coroutine::Handle handle;
    Wait wait = Wait::Ready;
    double until = 0;             // Seconds, Realtime
    std::uint64_t untilCount = 0; // Frames (frame count), FixedSteps (step count)
    std::uint64_t waitFrame = 0;  // frame in which the wait began
    std::uint64_t awaited = 0;    // Routine: id of the routine waited for
    std::function<bool()> predicate;
    bool stopped = false;
    bool running = false;
};

class Scheduler {
public:
    explicit Scheduler(Engine& engine) : engine_(engine) {}
    ~Scheduler();

    // Delayed calls of an operation by name.
    void Invoke(Behaviour& target, const std::string& name, float delay, float repeatRate = -1);
    void CancelInvoke(Behaviour& target);
    void CancelInvoke(Behaviour& target, const std::string& name);
    bool IsInvoking(const Behaviour& target) const;
    bool IsInvoking(const Behaviour& target, const std::string& name) const;
    std::size_t pendingInvokes() const { return pendingInvokes_; }

    // A plain callback after a delay in scaled time, dropped when `life` dies.
    void After(float delay, std::shared_ptr<LifeToken> life, std::function<void()> fn);

    // Routines.
    RoutineHandle Start(Behaviour& owner, Coroutine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Behaviour& owner);
    bool IsRunning(RoutineHandle handle) const { return byId_.count(handle.id) != 0; }
    std::size_t routineCount() const { return byId_.size(); }

    // Frame phases.
    void RunDue();          // due delayed calls, then routines waiting for time, frames or predicates
    void RunFixedStep();    // routines waiting for a fixed step
    void AdvanceFixedStepCount() { ++fixedSteps_; }

    // Called by awaitables from inside a running routine.
    void SetWait(Routine& r, Routine::Wait wait);
    std::uint64_t fixedSteps() const { return fixedSteps_; }
    Routine* Find(std::uint64_t id) const;
    void StartChild(Routine& parent, Coroutine::Handle child);

private:
    struct Due {
        double due;
        std::uint64_t seq;
        std::shared_ptr<InvokeEntry> entry;
        std::function<void()> fn;
        std::shared_ptr<LifeToken> life;
        bool operator>(const Due& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };

    void Resume(Routine& r);
    bool Ready(const Routine& r, bool fixedPhase) const;
    void Finish(Routine& r);
    void Sweep();
    void Push(Due d);

    Engine& engine_;
    std::priority_queue<Due, std::vector<Due>, std::greater<Due>> due_;
    std::unordered_multimap<const Behaviour*, std::shared_ptr<InvokeEntry>> invokes_;
    std::size_t pendingInvokes_ = 0;
    std::uint64_t seq_ = 0;

    std::vector<std::unique_ptr<Routine>> routines_;
    std::unordered_map<std::uint64_t, Routine*> byId_;
    std::uint64_t nextRoutineId_ = 1;
    std::uint64_t fixedSteps_ = 0;
    bool sweepNeeded_ = false;
};

}  // namespace platform
