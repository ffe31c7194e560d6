/*
 * Runs delayed calls and coroutines frame by frame. Invoke and After queue entries in due_,
 * ordered by due time and then by seq_, and RunDue pops them; Start and StartChild add coroutines
 * to routines_, which RunDue and RunFixedStep scan. A co_await ends up in one of the await_suspend
 * methods, which record what the routine waits for, and the scans later test that record. Finish
 * ends a routine by dropping its id from byId_, and Sweep removes the object after the scan. Waits
 * need frameCount, or fixedSteps_ for step waits, to move on between scans.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace platform {

namespace {
// Frame times are floats summed into a double clock: a wait of 0.1 s after
// five 0.02 s frames must count as over.
constexpr double kTimeSlack = 1e-6;
}  // namespace

// Routine holds a bare coroutine handle, so frames still suspended at shutdown must be destroyed
// by hand. Finish clears each handle it destroys, which keeps this loop from destroying one twice.
Scheduler::~Scheduler() {
    for (auto& r : routines_)
        if (r->handle) r->handle.destroy();
}

// ---- Delayed calls --------------------------------------------------------

void Scheduler::Push(Due d) { due_.push(std::move(d)); }

// One entry is shared by invokes_, which finds it by target, and due_, which finds it by time. A
// negative delay counts as 0. A repeatRate of 0 still repeats, since only a negative one means
// once.
void Scheduler::Invoke(Behaviour& target, const std::string& name, float delay, float repeatRate) {
    const OpInfo* op = target.type().FindOp(name);
    if (!op) {
        engine_.log().Warning("Invoke: no operation " + name + " on " + Engine::Describe(&target));
        return;
    }
    auto entry = std::make_shared<InvokeEntry>();
    entry->due = engine_.time().time + std::max(0.0f, delay);
    entry->interval = repeatRate;
    entry->seq = ++seq_;
    entry->target = &target;
    entry->life = target.life();
    entry->op = op;
    entry->name = name;
    invokes_.emplace(&target, entry);
    ++pendingInvokes_;
    Push(Due{entry->due, entry->seq, entry, nullptr, nullptr});
}

// A priority queue cannot drop an element from its middle, so cancelling flags the shared entry
// and RunDue discards it when its time comes.
void Scheduler::CancelInvoke(Behaviour& target) {
    auto [a, b] = invokes_.equal_range(&target);
    for (auto it = a; it != b; ++it) it->second->cancelled = true;
    // Counted before the erase, which invalidates a and b.
    pendingInvokes_ -= static_cast<std::size_t>(std::distance(a, b));
    invokes_.erase(a, b);
}

void Scheduler::CancelInvoke(Behaviour& target, const std::string& name) {
    auto [a, b] = invokes_.equal_range(&target);
    for (auto it = a; it != b;) {
        if (it->second->name == name) {
            it->second->cancelled = true;
            it = invokes_.erase(it);
            --pendingInvokes_;
        } else {
            ++it;
        }
    }
}

bool Scheduler::IsInvoking(const Behaviour& target) const { return invokes_.count(&target) != 0; }

bool Scheduler::IsInvoking(const Behaviour& target, const std::string& name) const {
    auto [a, b] = invokes_.equal_range(&target);
    for (auto it = a; it != b; ++it)
        if (it->second->name == name) return true;
    return false;
}

// With a null life the callback is tied to no object, and RunDue runs it regardless.
void Scheduler::After(float delay, std::shared_ptr<LifeToken> life, std::function<void()> fn) {
    Push(Due{engine_.time().time + std::max(0.0f, delay), ++seq_, nullptr, std::move(fn), std::move(life)});
}

// ---- Routines ---------------------------------------------------------------

RoutineHandle Scheduler::Start(Behaviour& owner, Coroutine routine) {
    // From here on the scheduler has to destroy the coroutine frame, in Finish or in the
    // destructor.
    Coroutine::Handle h = routine.Release();
    if (!h) return {};
    auto r = std::make_unique<Routine>();
    r->id = nextRoutineId_++;
    r->owner = &owner;
    r->ownerLife = owner.life();
    r->handle = h;
    // Awaitables receive just the coroutine handle and reach the Routine through this pointer, so
    // it must be set before the first Resume.
    h.promise().routine = r.get();
    Routine* raw = r.get();
    byId_[raw->id] = raw;
    routines_.push_back(std::move(r));
    ++owner.routineCount_;
    const std::uint64_t id = raw->id;
    Resume(*raw);  // runs to its first wait, as the caller expects
    // A coroutine that ends or fails before its first wait has already left byId_, so the caller
    // gets an empty handle.
    return byId_.count(id) ? RoutineHandle{id} : RoutineHandle{};
}

// The child becomes a routine of its own under the parent's owner, so StopAll reaches both. The
// parent waits for the child's id to leave byId_, whether the child returned, failed or was
// stopped.
void Scheduler::StartChild(Routine& parent, Coroutine::Handle child) {
    auto r = std::make_unique<Routine>();
    r->id = nextRoutineId_++;
    r->owner = parent.owner;
    r->ownerLife = parent.ownerLife;
    r->handle = child;
    child.promise().routine = r.get();
    Routine* raw = r.get();
    byId_[raw->id] = raw;
    routines_.push_back(std::move(r));
    ++parent.owner->routineCount_;
    parent.wait = Routine::Wait::Routine;
    parent.awaited = raw->id;
    parent.waitFrame = engine_.time().frameCount;
    // The child starts when the parent has suspended (next scan of this frame phase or the next).
}

Routine* Scheduler::Find(std::uint64_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

void Scheduler::SetWait(Routine& r, Routine::Wait wait) {
    r.wait = wait;
    // Lets RunDue hold the routine back until a later frame even if its condition is already met.
    r.waitFrame = engine_.time().frameCount;
}

// Can run twice for one routine. If it is stopped while its own body executes, the first call only
// marks it, because an executing frame must not be destroyed, and Resume calls again once it has
// suspended. The owner's count still drops once, as the second erase finds no id, and the pointer
// to a dead owner is not followed.
void Scheduler::Finish(Routine& r) {
    if (byId_.erase(r.id) && r.ownerLife->alive) --r.owner->routineCount_;
    r.stopped = true;
    sweepNeeded_ = true;
    if (!r.running && r.handle) {
        r.handle.destroy();
        r.handle = {};
    }
}

void Scheduler::Stop(RoutineHandle handle) {
    if (Routine* r = Find(handle.id)) Finish(*r);
}

void Scheduler::StopAll(const Behaviour& owner) {
    // Spares the scan for owners without routines. In the loop below Finish flags entries and
    // leaves the vector's size alone, so iterating stays valid.
    if (owner.routineCount_ == 0) return;
    for (auto& r : routines_)
        if (!r->stopped && r->owner == &owner) Finish(*r);
}

// Runs the coroutine to its next suspension, then settles the outcome: an exception is reported
// and ends the routine, a stop or a normal return finishes it, and a newly awaited child gets its
// first run. A child's exception is not passed to the parent, which sees the id vanish and
// continues in a later frame.
void Scheduler::Resume(Routine& r) {
    r.running = true;
    // Reset before resuming, because the awaitable reached during resume() sets the new wait.
    r.wait = Routine::Wait::Ready;
    r.handle.resume();
    r.running = false;
    auto& promise = r.handle.promise();
    if (promise.error) {
        std::exception_ptr error = std::exchange(promise.error, nullptr);
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            engine_.ReportHookError(r.ownerLife->alive ? r.owner : nullptr, "routine", e.what());
        } catch (...) {
            engine_.ReportHookError(r.ownerLife->alive ? r.owner : nullptr, "routine", "unknown exception");
        }
        Finish(r);
        return;
    }
    if (r.stopped || r.handle.done()) {
        Finish(r);
        return;
    }
    if (r.wait == Routine::Wait::Routine) {
        // A child was handed over by co_await: run it to its first wait now.
        if (Routine* child = Find(r.awaited); child && child->wait == Routine::Wait::Ready && !child->running)
            Resume(*child);
    }
}

bool Scheduler::Ready(const Routine& r, bool fixedPhase) const {
    const TimeState& t = engine_.time();
    // Tested before the frame rule below, so a step wait can end in the very frame it began.
    if (r.wait == Routine::Wait::FixedSteps) return fixedPhase && fixedSteps_ >= r.untilCount;
    if (fixedPhase) return false;
    if (r.waitFrame >= t.frameCount) return false;  // never in the frame the wait began
    switch (r.wait) {
        case Routine::Wait::Ready: return true;
        case Routine::Wait::Seconds: return t.time + kTimeSlack >= r.until;
        case Routine::Wait::Realtime: return t.realtimeSinceStartup + kTimeSlack >= r.until;
        case Routine::Wait::Frames: return t.frameCount >= r.untilCount;
        case Routine::Wait::Routine: return byId_.count(r.awaited) == 0;
        case Routine::Wait::Until:
        case Routine::Wait::While: return false;  // evaluated by the caller
        case Routine::Wait::FixedSteps: return false;
    }
    return false;
}

void Scheduler::RunFixedStep() {
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Routine& r = *routines_[i];
        // Routines of a dead owner are just skipped here; RunDue finishes them.
        if (r.stopped || r.running || !r.ownerLife->alive) continue;
        if (r.wait == Routine::Wait::FixedSteps && Ready(r, true)) Resume(r);
    }
    Sweep();
}

void Scheduler::RunDue() {
    // Delayed calls and timed callbacks due by now, in due order.
    const double now = engine_.time().time + kTimeSlack;
    // Repeats are held back until the queue is drained, so a repeating call runs at most once per
    // pass even if its next due time has already come.
    std::vector<Due> repeats;
    while (!due_.empty() && due_.top().due <= now) {
        Due d = due_.top();
        due_.pop();
        if (d.entry) {
            InvokeEntry& e = *d.entry;
            if (e.cancelled) continue;
            if (!e.life->alive) {
                e.cancelled = true;
                --pendingInvokes_;
                continue;
            }
            const bool repeat = e.interval >= 0;
            // A single call leaves invokes_ before it runs, so the operation can invoke itself
            // anew and IsInvoking does not report the call in progress.
            if (!repeat) {
                e.cancelled = true;
                auto [a, b] = invokes_.equal_range(e.target);
                for (auto it = a; it != b; ++it)
                    if (it->second == d.entry) {
                        invokes_.erase(it);
                        --pendingInvokes_;
                        break;
                    }
            }
            engine_.Guard(e.target, e.name.c_str(), [&] { e.op->call(*e.target, Value{}); });
            // The operation may have cancelled its own repeat during the call.
            if (repeat && !e.cancelled) {
                // Adding to the due time instead of the current time avoids drift: due at 1.0 with
                // interval 0.5 and run at 1.03, the call is next due at 1.5. The lower bound moves
                // an interval of 0 forward too.
                e.due += std::max(e.interval, 1e-4);
                repeats.push_back(Due{e.due, ++seq_, d.entry, nullptr, nullptr});
            }
        } else if (d.fn && (!d.life || d.life->alive)) {
            engine_.Guard(nullptr, "delayed call", d.fn);
        }
    }
    for (auto& d : repeats) Push(std::move(d));

    // Routines whose wait is over. Routines started during this pass wait for the next frame.
    const std::size_t n = routines_.size();
    // Scanned by index, because a resumed routine may start others and make the vector reallocate.
    // The Routine objects themselves stay in place behind their unique_ptr.
    for (std::size_t i = 0; i < n; ++i) {
        Routine& r = *routines_[i];
        if (r.stopped || r.running) continue;
        if (!r.ownerLife->alive) {
            Finish(r);
            continue;
        }
        bool ready;
        if (r.wait == Routine::Wait::Until || r.wait == Routine::Wait::While) {
            // The frame rule of Ready, applied here before the predicate is called.
            if (r.waitFrame >= engine_.time().frameCount) continue;
            bool value = false;
            if (!engine_.Guard(r.owner, "routine predicate", [&] { value = r.predicate(); })) {
                Finish(r);
                continue;
            }
            ready = r.wait == Routine::Wait::Until ? value : !value;
        } else {
            ready = Ready(r, false);
        }
        if (ready) Resume(r);
    }
    Sweep();
}

// Erasing shifts the elements, so this must wait until a scan by index has ended. Routines still
// running or holding their frame are kept.
void Scheduler::Sweep() {
    if (!sweepNeeded_) return;
    sweepNeeded_ = false;
    std::erase_if(routines_, [](const std::unique_ptr<Routine>& r) { return r->stopped && !r->running && !r->handle; });
}

// ---- Awaitables -------------------------------------------------------------

namespace {
Routine& Current(Coroutine::Handle h) { return *h.promise().routine; }
Scheduler& SchedulerOf(Routine& r) { return r.owner->engine().scheduler(); }
}  // namespace

// A wait of 0.5 s begun at time 3.0 sets until to 3.5. Zero or negative seconds still pause the
// routine until a later frame, because of waitFrame.
void WaitForSeconds::await_suspend(Coroutine::Handle h) const {
    Routine& r = Current(h);
    SchedulerOf(r).SetWait(r, Routine::Wait::Seconds);
    r.until = r.owner->engine().time().time + seconds;
}

void WaitForSecondsRealtime::await_suspend(Coroutine::Handle h) const {
    Routine& r = Current(h);
    SchedulerOf(r).SetWait(r, Routine::Wait::Realtime);
    r.until = r.owner->engine().time().realtimeSinceStartup + seconds;
}

void WaitFrames::await_suspend(Coroutine::Handle h) const {
    Routine& r = Current(h);
    SchedulerOf(r).SetWait(r, Routine::Wait::Frames);
    // At frame 7, a wait of 2 frames ends in frame 9; 0 or less counts as 1.
    r.untilCount = r.owner->engine().time().frameCount + static_cast<std::uint64_t>(std::max(1, frames));
}

void WaitForFixedUpdate::await_suspend(Coroutine::Handle h) const {
    Routine& r = Current(h);
    Scheduler& s = SchedulerOf(r);
    s.SetWait(r, Routine::Wait::FixedSteps);
    // With 10 steps counted, a wait of 1 ends at 11, so AdvanceFixedStepCount has to come before
    // the RunFixedStep that should resume the routine.
    r.untilCount = s.fixedSteps() + static_cast<std::uint64_t>(std::max(1, steps));
}

void WaitUntil::await_suspend(Coroutine::Handle h) const {
    Routine& r = Current(h);
    SchedulerOf(r).SetWait(r, Routine::Wait::Until);
    // Kept in the routine, where RunDue evaluates it in later frames until it turns true or fails.
    r.predicate = predicate;
}

void WaitWhile::await_suspend(Coroutine::Handle h) const {
    Routine& r = Current(h);
    SchedulerOf(r).SetWait(r, Routine::Wait::While);
    r.predicate = predicate;
}

void RoutineHandle::await_suspend(Coroutine::Handle h) const {
    Routine& r = Current(h);
    SchedulerOf(r).SetWait(r, Routine::Wait::Routine);
    // An id no longer in byId_ counts as finished, so waiting for an ended routine lasts until the
    // next frame's RunDue.
    r.awaited = id;
}

void Coroutine::await_suspend(Handle parent) {
    Routine& r = Current(parent);
    SchedulerOf(r).StartChild(r, Release());
}

}  // namespace platform
