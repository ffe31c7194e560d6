#pragma once
// What outlives one test unless it is reset: saved progress and the game's
// singletons. A ScopedGlobalState gives the test a fresh in-memory store and
// no singletons, and leaves the same behind when it goes. Declare it before
// the engine, so that it resets after the engine's objects are gone.
namespace testsupport {

class ScopedGlobalState {
public:
    ScopedGlobalState();
    ~ScopedGlobalState();
    ScopedGlobalState(const ScopedGlobalState&) = delete;
    ScopedGlobalState& operator=(const ScopedGlobalState&) = delete;

    // A fresh in-memory store and no game singletons.
    static void Reset();
};

}  // namespace testsupport
