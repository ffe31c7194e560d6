// Delayed calls by name and timed routines.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

using namespace platform;

namespace {

// A component whose counters and step list record what the scheduler ran and in which order. Tick
// and Ping are called by name, while the coroutines are created by calling them and handed to
// StartCoroutine.
struct Clock : Behaviour {
    int ticks = 0;
    int pings = 0;
    std::vector<std::string> steps;
    void Tick() { ++ticks; }
    void Ping() { ++pings; }

    Coroutine Seconds(float s) {
        steps.push_back("begin");
        co_await WaitForSeconds{s};
        // std::to_string prints six decimals, so a wait of 0.1 leaves the text "after 0.100000"
        // that the time scale test expects.
        steps.push_back("after " + std::to_string(s));
    }
    Coroutine Realtime(float s) {
        co_await WaitForSecondsRealtime{s};
        steps.push_back("real");
    }
    Coroutine Frames(int n) {
        co_await WaitFrames{n};
        steps.push_back("frames");
    }
    Coroutine Fixed() {
        co_await WaitForFixedUpdate{};
        steps.push_back("fixed");
    }
    Coroutine Until(bool* flag) {
        // The condition reads the caller's flag through a pointer, so the flag must outlive the
        // routine.
        co_await WaitUntil{[flag] { return *flag; }};
        steps.push_back("until");
    }
    Coroutine Child() {
        co_await WaitForSeconds{0.1f};
        steps.push_back("child");
    }
    Coroutine Parent() {
        // The parent resumes after the child has run to its end, so "child" is recorded before
        // "parent".
        co_await Child();
        steps.push_back("parent");
    }
    // Has no end of its own: it runs until it is stopped by handle or its object is deactivated or
    // removed.
    Coroutine Forever() {
        for (;;) {
            co_await NextFrame();
            ++ticks;
        }
    }
    Coroutine Throws() {
        // Waiting one frame moves the throw out of the code that starts the routine and into a
        // later frame run by the engine.
        co_await NextFrame();
        throw std::runtime_error("routine broke");
    }
};

}  // namespace

MECHA_COMPONENT(Clock) {
    t.Op("Tick", &Clock::Tick);
    t.Op("Ping", &Clock::Ping);
}

class SchedulingTest : public ::testing::Test {
protected:
    // The body needs a constructed engine. The component belongs to its game object, so the
    // fixture keeps a plain pointer and does not delete it.
    SchedulingTest() : engine(Quiet()) { clock = engine.CreateGameObject("clock")->AddComponent<Clock>(); }
    // Static because it runs while the engine member is being initialised, before the fixture is
    // complete.
    static EngineConfig Quiet() {
        EngineConfig c;
        c.echoLog = false;
        return c;
    }
    Engine engine;
    Clock* clock;
};

TEST_F(SchedulingTest, InvokeAndRepeatRunInScaledTime) {
    clock->Invoke("Ping", 0.1f);
    clock->InvokeRepeating("Tick", 0.05f, 0.1f);
    EXPECT_TRUE(clock->IsInvoking("Ping"));
    // Ping is due at 0.10 and runs in the fifth frame; the first Tick, due at 0.05, runs in the
    // third, when time reaches 0.06.
    engine.RunFrames(5, 0.02f);  // t = 0.10
    EXPECT_EQ(clock->pings, 1);
    EXPECT_FALSE(clock->IsInvoking("Ping"));
    EXPECT_EQ(clock->ticks, 1);  // 0.05
    engine.RunFrames(10, 0.02f);  // t = 0.30: 0.15, 0.25
    EXPECT_EQ(clock->ticks, 3);
    // Ping has already run, so cancelling Tick leaves nothing pending and IsInvoking without a
    // name is false.
    clock->CancelInvoke("Tick");
    EXPECT_FALSE(clock->IsInvoking());
    engine.RunFrames(20, 0.02f);
    EXPECT_EQ(clock->ticks, 3);
}

TEST_F(SchedulingTest, NewInvokeNeverCancelsAPendingOne) {
    clock->Invoke("Ping", 0.1f);
    clock->Invoke("Ping", 0.2f);
    engine.RunFrames(15, 0.02f);
    EXPECT_EQ(clock->pings, 2);
}

TEST_F(SchedulingTest, UnknownOperationLogsOnceAndDoesNothing) {
    clock->Invoke("NoSuchThing", 0.0f);
    // No frame has run yet, so the name is checked when Invoke is called and an unknown one is
    // never queued.
    EXPECT_FALSE(clock->IsInvoking());
    EXPECT_EQ(engine.log().Count("Invoke: no operation NoSuchThing on Clock on /clock"), 1u);
}

TEST_F(SchedulingTest, DelayedCallsSurviveDeactivationRoutinesDoNot) {
    clock->Invoke("Ping", 0.1f);
    clock->StartCoroutine(clock->Forever());
    engine.RunFrames(2, 0.02f);
    const int ticksBefore = clock->ticks;
    // Deactivation comes at 0.04, before Ping is due at 0.1. The call still runs, while the
    // routine is removed and not merely paused.
    clock->gameObject()->SetActive(false);
    engine.RunFrames(10, 0.02f);
    EXPECT_EQ(clock->pings, 1);
    EXPECT_EQ(clock->ticks, ticksBefore);
    clock->gameObject()->SetActive(true);
    engine.RunFrames(5, 0.02f);
    EXPECT_EQ(clock->ticks, ticksBefore);  // a stopped routine stays stopped
    EXPECT_EQ(engine.scheduler().routineCount(), 0u);
}

TEST_F(SchedulingTest, DelayedCallsDieWithTheirObject) {
    clock->Invoke("Ping", 0.1f);
    // The clock pointer must not be used after this; the checks below ask the engine instead.
    engine.Destroy(clock->gameObject());
    engine.RunFrames(10, 0.02f);
    EXPECT_EQ(engine.scheduler().pendingInvokes(), 0u);
    EXPECT_FALSE(engine.log().Contains("exception"));
}

TEST_F(SchedulingTest, TimeScaleZeroFreezesScaledWaitsAndDelayedCalls) {
    clock->Invoke("Ping", 0.1f);
    clock->StartCoroutine(clock->Seconds(0.1f));
    clock->StartCoroutine(clock->Realtime(0.1f));
    Time::SetTimeScale(0);
    // Twenty frames are 0.4 seconds of real time but none of scaled time, so of the three waits of
    // 0.1 just the real-time one ends.
    engine.RunFrames(20, 0.02f);
    EXPECT_EQ(clock->pings, 0);
    EXPECT_EQ(clock->steps, (std::vector<std::string>{"begin", "real"}));
    Time::SetTimeScale(1);
    // Six frames add 0.12 scaled seconds, enough for the waits that stood still.
    engine.RunFrames(6, 0.02f);
    EXPECT_EQ(clock->pings, 1);
    EXPECT_EQ(clock->steps.back(), "after 0.100000");
}

TEST_F(SchedulingTest, WaitKinds) {
    bool flag = false;
    clock->StartCoroutine(clock->Frames(3));
    clock->StartCoroutine(clock->Fixed());
    clock->StartCoroutine(clock->Until(&flag));
    engine.Step(0.01f);  // no fixed step yet
    EXPECT_TRUE(clock->steps.empty());
    // Two steps of 0.01 add up to 0.02 seconds, when the first fixed update falls due.
    // WaitFrames{3} ends in the third step, and the flag is seen in the step after it is set.
    engine.Step(0.01f);  // first fixed step
    EXPECT_EQ(clock->steps, (std::vector<std::string>{"fixed"}));
    engine.Step(0.01f);
    EXPECT_EQ(clock->steps.back(), "frames");
    flag = true;
    engine.Step(0.01f);
    EXPECT_EQ(clock->steps.back(), "until");
}

TEST_F(SchedulingTest, NestedRoutineRunsToItsEndFirst) {
    clock->StartCoroutine(clock->Parent());
    engine.RunFrames(10, 0.02f);
    EXPECT_EQ(clock->steps, (std::vector<std::string>{"child", "parent"}));
}

TEST_F(SchedulingTest, StopCoroutineAndThrowingRoutine) {
    RoutineHandle h = clock->StartCoroutine(clock->Forever());
    engine.RunFrames(3, 0.02f);
    clock->StopCoroutine(h);
    const int ticks = clock->ticks;
    engine.RunFrames(3, 0.02f);
    EXPECT_EQ(clock->ticks, ticks);

    clock->StartCoroutine(clock->Throws());
    engine.RunFrames(2, 0.02f);
    // An exception ends its routine and is logged with the component type and object path; it does
    // not leave RunFrames.
    EXPECT_TRUE(engine.log().Contains("exception in routine of Clock on /clock: routine broke"));
    EXPECT_EQ(engine.scheduler().routineCount(), 0u);
}

TEST_F(SchedulingTest, RoutineThatDeactivatesItsOwnObjectStopsCleanly) {
    // Switches off its own object while its code is running. The coroutine carries on to its next
    // co_await, and the scheduler must drop it there without resuming it, so the rename never
    // happens.
    struct SelfStopper : Behaviour {
        Coroutine Run() {
            co_await NextFrame();
            gameObject()->SetActive(false);
            co_await NextFrame();
            gameObject()->name = "should not happen";
        }
    };
    auto* s = engine.CreateGameObject("s")->AddComponent<SelfStopper>();
    s->StartCoroutine(s->Run());
    engine.RunFrames(4, 0.02f);
    EXPECT_EQ(s->gameObject()->name, "s");
    EXPECT_EQ(engine.scheduler().routineCount(), 0u);
}

TEST(RandomTest, RangeRules) {
    Random r(42);
    for (int i = 0; i < 2000; ++i) {
        // The int range excludes its upper bound, giving 0, 1 or 2 here, and equal bounds return
        // that bound. The float range may include both ends.
        const int v = r.Range(0, 3);
        ASSERT_TRUE(v >= 0 && v < 3);
        ASSERT_EQ(r.Range(5, 5), 5);
        const float f = r.Range(1.0f, 2.0f);
        ASSERT_TRUE(f >= 1.0f && f <= 2.0f);
        ASSERT_LE(glm::length(r.insideUnitCircle()), 1.0f);
        ASSERT_LE(glm::length(r.insideUnitSphere()), 1.0f);
    }
    // Equal seeds must give equal sequences, so a run can be repeated from its seed.
    Random a(7), b(7);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}
