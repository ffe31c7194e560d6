// Tweens: easing curves, loop modes, callbacks, cancelling, speed-based
// timing and the two clocks.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

using namespace platform;

namespace {

// A button that squashes, then on its first bounce switches to a second squash.
struct Jelly : Behaviour {
    // Counts the calls, which shows whether a replaced tween still reports its cycles.
    int effects = 0;
    // Run from the cycle callback of a scale tween on the same object, so it replaces the very
    // tween that is calling it.
    void scaleeffect() {
        ++effects;
        Tween::ScaleTo(gameObject(), {1.0f, 0.9f, 1.0f}, 0.8f).SetEase(Ease::OutElastic).SetLoops(LoopType::PingPong);
    }
};

struct Panel : Behaviour {
    void close() { gameObject()->SetActive(false); }
};

float OutElastic(float t) {  // written out independently of the library
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * (2 * 3.14159265f / 3)) + 1;
}

}  // namespace

// Registers the method under the string that OnCycleComplete is given below; a callback by name
// finds its receiver this way.
MECHA_COMPONENT(Jelly) { t.Op("scaleeffect", &Jelly::scaleeffect); }
MECHA_COMPONENT(Panel) { t.Op("close", &Panel::close); }

// Time moves only through Run, in fixed steps, so each check falls on a known frame and no real
// waiting is involved.
class TweenTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.01f;

    TweenTest() : engine(Quiet()) { button = engine.CreateGameObject("Button"); }
    static EngineConfig Quiet() {
        EngineConfig c;
        c.echoLog = false;
        return c;
    }
    // Rounds to whole frames, since a quotient such as 0.29 / 0.01 may land just under 29 in float
    // and truncation would lose a frame.
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) engine.Step(kFrame);
    }
    TweenSystem& tweens() { return engine.System<TweenSystem>(); }

    Engine engine;
    GameObject* button;
};

TEST(Easing, CurvesHitTheirKnownValues) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // Values worked out by hand, such as OutExpo at 0.1: 1 - 2^-1 = 0.5. The last entry passes a
    // time beyond 1 and expects it to be clamped to the end value.
    for (const Case c : {Case{Ease::Linear, 0.3f, 0.3f}, Case{Ease::InQuad, 0.5f, 0.25f}, Case{Ease::OutQuad, 0.5f, 0.75f},
                         Case{Ease::InOutQuad, 0.25f, 0.125f}, Case{Ease::InOutQuad, 0.75f, 0.875f},
                         Case{Ease::OutBounce, 0.5f, 0.765625f}, Case{Ease::OutBounce, 1.0f, 1.0f},
                         Case{Ease::OutElastic, 0.5f, 1.015625f}, Case{Ease::OutElastic, 0.0f, 0.0f},
                         Case{Ease::OutBack, 0.0f, 0.0f}, Case{Ease::OutBack, 1.0f, 1.0f}, Case{Ease::OutExpo, 0.1f, 0.5f},
                         Case{Ease::Punch, 0.0f, 0.0f}, Case{Ease::Punch, 1.0f, 0.0f}, Case{Ease::InOutBounce, 0.5f, 0.5f},
                         Case{Ease::InOutElastic, 0.5f, 0.5f}, Case{Ease::Linear, 1.7f, 1.0f}}) {
        SCOPED_TRACE(EaseName(c.ease) + " at " + std::to_string(c.t));
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5);
    }
    // Back overshoots the target on its way; punch springs out and comes back.
    float peakBack = 0, peakPunch = 0;
    for (float t = 0; t <= 1; t += 0.01f) {
        peakBack = std::max(peakBack, Evaluate(Ease::OutBack, t));
        peakPunch = std::max(peakPunch, Evaluate(Ease::Punch, t));
    }
    EXPECT_GT(peakBack, 1.05f);
    EXPECT_GT(peakPunch, 0.5f);

    Ease e = Ease::Linear;
    EXPECT_TRUE(ParseEase("easeOutElastic", e));
    EXPECT_EQ(e, Ease::OutElastic);
    EXPECT_TRUE(ParseEase("punch", e));
    EXPECT_EQ(e, Ease::Punch);
    EXPECT_FALSE(ParseEase("easeOutWobble", e));
    LoopType loop = LoopType::None;
    EXPECT_TRUE(ParseLoopType("pingPong", loop));
    EXPECT_EQ(loop, LoopType::PingPong);
}

TEST_F(TweenTest, ElasticPingPongFollowsTheCurveOnEveryLeg) {
    button->transform().SetLocalScale({1, 1, 1});
    Tween::ScaleTo(button, {0.9f, 1.0f, 1.0f}, 0.3f).SetEase("easeOutElastic").SetLoops(LoopType::PingPong);
    // The expected x at time t: legs of 0.3 s, out and back, each with the curve run forwards.
    auto expected = [](float t) {
        // The small addition keeps a time on a leg boundary from falling into the leg before it
        // when the float quotient comes out just under a whole number.
        const int leg = static_cast<int>(std::floor(t / 0.3f + 1e-4f));
        const float p = (t - leg * 0.3f) / 0.3f;
        // Odd legs start at 0.9 and ease towards 1. At 0.36 s, leg 1 has p = 0.2, the curve gives
        // 1.125 and x is 0.9 + 0.1125 = 1.0125; playing the first leg backwards would give about
        // 0.9 instead.
        return leg % 2 == 0 ? 1.0f - 0.1f * OutElastic(p) : 0.9f + 0.1f * OutElastic(p);
    };
    float t = 0;
    for (float at : {0.05f, 0.12f, 0.29f, 0.36f, 0.5f, 0.62f, 0.81f}) {
        Run(at - t);
        t = at;
        SCOPED_TRACE("at " + std::to_string(at));
        EXPECT_NEAR(button->transform().localScale().x, expected(at), 2e-4);
        EXPECT_FLOAT_EQ(button->transform().localScale().y, 1.0f);
    }
    EXPECT_EQ(tweens().Count(button), 1) << "ping-pong goes on";
}

TEST_F(TweenTest, CompletionRunsOnceAndByName) {
    int done = 0, cycles = 0;
    auto h = Tween::MoveTo(button, {4, 0, 0}, 0.2f).SetEase(Ease::InOutQuad).OnComplete([&] { ++done; });
    // Rotation is a different property from position, so both tweens run side by side. Three loops
    // of 0.1 s give three cycle calls, the last cycle included.
    Tween::RotateTo(button, {0, 90, 0}, 0.1f).SetLoops(LoopType::Loop, 3).OnCycleComplete([&] { ++cycles; });
    Run(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(cycles, 3);
    EXPECT_FALSE(h.running());
    EXPECT_FLOAT_EQ(button->transform().position().x, 4) << "ends exactly on the target";
    EXPECT_EQ(tweens().count(), 0u);

    // The panel shrinks to nothing, then its own "close" deactivates it.
    GameObject* panel = engine.CreateGameObject("Panel");
    panel->AddComponent<Panel>();
    Tween::ScaleTo(panel, {0, 0, 0}, 0.5f).OnComplete("close");
    // Stops 0.1 s short of the end, to show that "close" has not run early; the next 0.2 s pass
    // the end.
    Run(0.4f);
    EXPECT_TRUE(panel->activeSelf());
    Run(0.2f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(panel->transform().localScale(), Vector3(0));

    // A missing receiver is named in the log.
    Tween::ScaleTo(button, {2, 2, 2}, 0.1f).OnComplete("nobody");
    Run(0.2f);
    EXPECT_TRUE(engine.log().Contains("no component on /Button has the operation nobody"));
}

TEST_F(TweenTest, ANewTweenOfThePropertyTakesOver) {
    auto* jelly = button->AddComponent<Jelly>();
    Tween::ScaleTo(button, {0.9f, 1.0f, 1.0f}, 0.3f)
        .SetEase(Ease::OutElastic)
        .SetLoops(LoopType::PingPong)
        .OnCycleComplete("scaleeffect");
    // Just past the first cycle's end at 0.3 s, where the callback starts the second squash.
    Run(0.31f);
    EXPECT_EQ(jelly->effects, 1);
    // Reaches 0.71 s. The first tween would have ended another cycle at 0.6 s, and the second has
    // no callback, so a count of 2 could only come from the replaced one.
    Run(0.4f);
    EXPECT_EQ(jelly->effects, 1) << "the first tween, replaced, calls no more";
    EXPECT_EQ(tweens().Count(button), 1);
    // The first tween's target leaves y at 1, so a y near 0.9 can only come from the second.
    EXPECT_LT(button->transform().localScale().y, 0.95f) << "the second squash drives y now";
}

TEST_F(TweenTest, CancelStopsWithoutCallbacks) {
    int done = 0;
    auto scale = Tween::ScaleTo(button, {2, 2, 2}, 1).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    // A tween of another property, which Cancel on the scale handle must not disturb. It ends
    // during the next full second, so CancelAll below counts just the two new ones.
    Tween::MoveTo(button, {0, 5, 0}, 1, Space::Self);
    Run(0.5f);
    scale.Cancel();
    const Vector3 held = button->transform().localScale();
    // Halfway from 1 to 2; the tolerance is two frames of 0.01 each.
    EXPECT_NEAR(held.x, 1.5f, 0.02f);
    Run(1);
    EXPECT_EQ(button->transform().localScale(), held);
    EXPECT_EQ(done, 0);

    Tween::ScaleTo(button, {3, 3, 3}, 1);
    Tween::MoveTo(button, {0, 9, 0}, 1);
    EXPECT_EQ(Tween::CancelAll(button), 2);
    Run(0.2f);
    EXPECT_EQ(button->transform().localScale(), held);

    // An inactive object's tween waits; a removed object's tween ends silently.
    GameObject* other = engine.CreateGameObject("Other");
    auto wait = Tween::MoveTo(other, {10, 0, 0}, 0.5f).OnComplete([&] { ++done; });
    other->SetActive(false);
    // Twice the tween's duration, so it would have finished had it not been waiting.
    Run(1);
    EXPECT_TRUE(wait.running());
    EXPECT_EQ(other->transform().position().x, 0);
    other->SetActive(true);
    // Only a fifth of the duration, so the tween is still under way when its object is destroyed.
    Run(0.1f);
    Destroy(other);
    Run(1);
    EXPECT_FALSE(wait.running());
    EXPECT_EQ(done, 0);
    EXPECT_EQ(tweens().count(), 0u);
}

TEST_F(TweenTest, SpeedSetsTheDurationFromTheDistance) {
    // The rocking button: turned to +5 degrees, then to -15 at 60 degrees a second.
    button->transform().SetLocalEulerAngles({0, 0, 5});
    // The duration of 0 is a placeholder that SetSpeed replaces with distance over speed: 20
    // degrees / 60 = 0.333 s.
    auto h = Tween::RotateTo(button, {0, 0, -15}, 0, Space::Self).SetSpeed(60).SetEase(Ease::Linear);
    Run(0.1f);
    // After 0.1 s the turn is 6 degrees, from 5 to -1. DeltaAngle compares angles across the wrap,
    // so 359 also counts as -1.
    EXPECT_NEAR(math::DeltaAngle(0, button->transform().localEulerAngles().z), -1, 0.01f);
    Run(0.22f);
    EXPECT_TRUE(h.running());
    Run(0.02f);
    EXPECT_FALSE(h.running()) << "20 degrees at 60 per second take 1/3 s";
    EXPECT_NEAR(math::DeltaAngle(0, button->transform().localEulerAngles().z), -15, 1e-3);

    // From -15 to +40 the short way (55 degrees), not round through 345.
    auto back = Tween::RotateTo(button, {0, 0, 40}, 0, Space::Self).SetSpeed(110).SetEase(Ease::Linear);
    // The turn takes 55 / 110 = 0.5 s, so this is halfway: -15 + 27.5 = 12.5. The long way round
    // would be at a quite different angle.
    Run(0.25f);
    EXPECT_NEAR(button->transform().localEulerAngles().z, 12.5f, 0.05f);
    Run(0.3f);
    EXPECT_FALSE(back.running());

    Tween::MoveTo(button, {1, 0, 0}, 1).SetSpeed(-3);
    EXPECT_TRUE(engine.log().Contains("speed -3.000000 is not above 0"));
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensOnly) {
    float counted = -1;
    Tween::ScaleTo(button, {2, 2, 2}, 0.5f).SetEase(Ease::Linear);
    auto counter = Tween::Value(button, 0, 1000, 0.5f, [&](float v) { counted = v; })
                       .SetEase(Ease::Linear)
                       .SetIgnoreTimeScale();
    // Run still steps the engine by full frames; only the scaled clock stands still.
    engine.time().timeScale = 0;
    Run(0.25f);
    EXPECT_EQ(button->transform().localScale().x, 1);
    // Half of 0.5 s gives 500. One frame is worth 20, so the tolerance of 1 does not let a lost
    // frame through.
    EXPECT_NEAR(counted, 500, 1);
    Run(0.3f);
    EXPECT_FLOAT_EQ(counted, 1000);
    EXPECT_FALSE(counter.running());
    engine.time().timeScale = 1;
    // Halfway again, at 1.5: the frozen time is not caught up once the scale returns to 1.
    Run(0.25f);
    EXPECT_NEAR(button->transform().localScale().x, 1.5f, 0.02f);
}

TEST_F(TweenTest, DelayPostponesTheStartValue) {
    button->transform().SetPosition({0, 0, 0});
    Tween::MoveTo(button, {10, 0, 0}, 0.5f).SetDelay(0.3f).SetEase(Ease::Linear);
    Run(0.2f);
    button->transform().SetPosition({5, 0, 0});  // moved by something else before the tween begins
    // Brings the total to the 0.3 s delay. The tween must take its start from the object's
    // position now, 5, not from the 0 it had when the tween was created.
    Run(0.1f);
    EXPECT_NEAR(button->transform().position().x, 5, 1e-4);
    Run(0.25f);
    // Halfway from 5 to 10; a start value of 0 would give 5 here. The tolerance is one frame's
    // movement.
    EXPECT_NEAR(button->transform().position().x, 7.5f, 0.1f);
}
