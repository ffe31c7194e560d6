// The level clocks: the HUD clock text, the classic clock running into the
// time-out, the open-world start clock ringing the incoming call, the
// alternative slider clock, and the two small timers.
#include "ClockFixture.h"

#include "level/QuestTimer.h"
#include "level/Timer.h"
#include "level/TimerUI.h"
#include "level/hidetimer.h"
#include "level/timehandler.h"
#include "platform/kits/analytics/Analytics.h"
#include "platform/ui/Slider.h"

using namespace clockstest;
using game::QuestTimer;
using game::TimerUI;

namespace {

// Steps the level clocks in frames of 0.1 s and checks what they write to their texts, to the
// dialogs and controls of the shared managers, and to the global time scale and volume. ClockTest
// supplies the managers; the fixtures here add one clock each, and a test sets its starting time
// before the first frame. A time scale of 0 stands for a paused game, so a test that goes on after
// a time-out has to set it back to 1. Start values ending in 5 hundredths keep the limits between
// two frames, clear of rounding.
constexpr float kTick = 0.1f;

// Fractions are cut off, not rounded: 125.7 s is 2 minutes and 5.7 s and reads "02 : 05". Minutes
// are not carried into hours, so 6005 = 100 × 60 + 5 reads "100 : 05".
TEST(ClockText, WholeMinutesAndSecondsTruncatedAndPadded) {
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {
        {125.7f, "02 : 05"}, {615, "10 : 15"}, {9.5f, "00 : 09"}, {60, "01 : 00"},
        {59.9f, "00 : 59"},  {0.4f, "00 : 00"}, {600, "10 : 00"}, {6005, "100 : 05"},
    };
    for (const Case& c : cases) EXPECT_EQ(TimerUI::ClockText(c.seconds), c.text) << c.seconds << " s";
}

class LevelClockTest : public ClockTest {
protected:
    LevelClockTest() {
        GameObject* hud = engine.CreateGameObject("Timer");
        clock = hud->AddComponent<TimerUI>();
        clock->timertxt = Label("TimerText");
        // Left active, unlike the dialogs of the base fixture, so finding it hidden later is the
        // clock's own doing.
        clock->timerleftpanel = engine.CreateGameObject("TimeLeftPanel");
        clock->timelefttxt = Label("TimeLeftText");
    }
    const std::string& Shown() const { return clock->timertxt->text; }
    bool Warning() const { return clock->timerleftpanel->activeSelf(); }

    TimerUI* clock = nullptr;
};

TEST_F(LevelClockTest, ShowsTheTimeBeforeEachTickAndWarnsInTheLastThirtySeconds) {
    EXPECT_EQ(TimerUI::instance.get(), clock);
    // After the three frames 30.15, 30.05 and 29.95 s are left. The clock text is written before
    // the tick and the warning after it, so the third frame shows "00 : 30" from 30.05 beside a
    // warning of "29".
    clock->myTime = 30.25f;
    engine.Step(kTick);
    EXPECT_FALSE(Warning()) << "the panel is hidden before the first frame and 30.15 s is not under 30";
    EXPECT_EQ(Shown(), "00 : 30");
    engine.Step(kTick);
    EXPECT_NEAR(clock->myTime, 30.05f, 1e-4f);
    engine.Step(kTick);
    EXPECT_TRUE(Warning()) << "29.95 s left";
    EXPECT_EQ(clock->timelefttxt->text, "29");
    EXPECT_EQ(Shown(), "00 : 30") << "the reading from before this frame's tick";

    // A paused game holds the clock.
    Time::SetTimeScale(0);
    // Ten frames would take a full second off if the clock ignored the time scale.
    engine.RunFrames(10, kTick);
    EXPECT_NEAR(clock->myTime, 29.95f, 1e-4f);
    EXPECT_EQ(ui->LoseDialouge->activeSelf(), false);
}

TEST_F(LevelClockTest, AtZeroFreezesAndMutesTheGameAndOpensTheTimeOutDialogOnce) {
    // One tick leaves 0.05 s and the next crosses zero, so the frame before the time-out and the
    // time-out itself can be checked apart.
    clock->myTime = 0.15f;
    engine.Step(kTick);
    EXPECT_FALSE(ui->LoseDialouge->activeSelf()) << "0.05 s still left";
    EXPECT_EQ(Shown(), "00 : 00");
    EXPECT_EQ(Time::timeScale(), 1.0f);

    engine.Step(kTick);
    EXPECT_EQ(Shown(), "00 : 00");
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_TRUE(ui->LoseDialouge->activeSelf());
    EXPECT_TRUE(gm->levelfailedsound->activeSelf());
    EXPECT_FALSE(Warning()) << "the time-out takes the warning away";
    EXPECT_EQ(clock->addd, 1);

    // Later frames keep the game frozen but open the dialog no more; the
    // warning comes back showing 0.
    ui->LoseDialouge->SetActive(false);
    // The dialog and the time scale are put back by hand to show which effects repeat: the freeze
    // returns, the dialog stays closed.
    Time::SetTimeScale(1);
    engine.RunFrames(3, kTick);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(ui->LoseDialouge->activeSelf());
    EXPECT_TRUE(Warning());
    EXPECT_EQ(clock->timelefttxt->text, "0");
    // The lookup gives null if nothing in this test created the analytics system, which also means
    // no event was sent.
    auto* analytics = engine.FindSystem<Analytics>();
    EXPECT_TRUE(analytics == nullptr || analytics->events().empty()) << "a time-out sends no analytics event";
}

TEST_F(LevelClockTest, TheFirstClockCreatedStaysTheInstanceUntilRemoved) {
    auto* second = engine.CreateGameObject("SecondTimer")->AddComponent<TimerUI>();
    EXPECT_EQ(TimerUI::instance.get(), clock);
    // Removing the holder empties the instance; it does not pass to the second clock, which is
    // still in the scene. The next clock created takes the free place.
    engine.DestroyImmediate(clock->gameObject());
    EXPECT_FALSE(TimerUI::instance);
    auto* third = engine.CreateGameObject("ThirdTimer")->AddComponent<TimerUI>();
    EXPECT_EQ(TimerUI::instance.get(), third);
    (void)second;
}

class StartClockTest : public ClockTest {
protected:
    StartClockTest() {
        GameObject* quest = engine.CreateGameObject("QuestTime");
        clock = quest->AddComponent<QuestTimer>();
        clock->timertxt = Label("QuestTimerText");
        clock->myTime = 15;  // as GameManager starts an open-world task
    }
    QuestTimer* clock = nullptr;
};

TEST_F(StartClockTest, CountsFifteenSecondsThenRingsTheCallWithoutFreezingTheGame) {
    EXPECT_EQ(QuestTimer::instance.get(), clock);
    engine.Step(kTick);
    EXPECT_EQ(clock->timertxt->text, "00 : 15");
    // With the step above this makes 100 frames. The text holds the reading before the last tick,
    // 15 - 9.9 = 5.1, hence "00 : 05".
    engine.RunFrames(99, kTick);  // 10 s in
    EXPECT_EQ(clock->timertxt->text, "00 : 05");
    EXPECT_FALSE(gm->Calling->activeSelf());
    EXPECT_TRUE(ControlsShown());

    Time::SetTimeScale(0);
    // Fifty frames equal the 5 s that are left, so a clock that ran on while paused would ring
    // here.
    engine.RunFrames(50, kTick);
    EXPECT_NEAR(clock->myTime, 5.0f, 1e-3f) << "the start clock stands still while paused";
    Time::SetTimeScale(1);

    // Fifty frames use up the 5 s; the extra one covers rounding in the repeated subtraction.
    engine.RunFrames(51, kTick);
    EXPECT_EQ(clock->timertxt->text, "00 : 00");
    EXPECT_TRUE(gm->Calling->activeSelf());
    EXPECT_TRUE(ControlsHidden());
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    // Unlike the level clock, this one mutes the sound but lets the game run on.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(clock->addd, 1);
    EXPECT_FALSE(ui->LoseDialouge->activeSelf());

    // It keeps ringing every frame until its object leaves play.
    ui->hidecontrol[0]->SetActive(true);
    // One frame is enough to hide a control that was shown by hand, so the hiding is repeated and
    // not tied to addd.
    engine.Step(kTick);
    EXPECT_TRUE(ControlsHidden());
    // An inactive object gets no more updates, so the control shown next stays visible.
    clock->gameObject()->SetActive(false);
    ui->hidecontrol[0]->SetActive(true);
    engine.Step(kTick);
    EXPECT_TRUE(ui->hidecontrol[0]->activeSelf());
}

class SliderClockTest : public ClockTest {
protected:
    SliderClockTest() {
        GameObject* go = engine.CreateGameObject("SliderClock");
        clock = go->AddComponent<game::Timer>();
        clock->timeSlider = engine.CreateGameObject("TimeSlider")->AddComponent<Slider>();
        clock->timerleftpanel = engine.CreateGameObject("TimeLeftPanel");
        clock->timelefttxt = Label("TimeLeftText");
    }
    // Counts exact name matches, and gives 0 when no analytics system exists yet.
    int LostEvents() {
        int n = 0;
        if (auto* a = engine.FindSystem<Analytics>())
            for (const auto& e : a->events()) n += e.name == "Level 0 Lost";
        return n;
    }
    game::Timer* clock = nullptr;
};

TEST_F(SliderClockTest, IsDormantUntilStartedThenCountsOnTheSliderAndReportsDefeatOnce) {
    // The clock is in the scene but halted, so these frames must leave its 1000 s untouched.
    engine.RunFrames(5, kTick);
    EXPECT_EQ(clock->timeLeft, 1000.0f) << "halted from construction";
    EXPECT_FALSE(clock->timerleftpanel->activeSelf());

    clock->StartTimer(30.25f);
    EXPECT_EQ(clock->timeSlider->maxValue, 30.25f);
    EXPECT_EQ(clock->totalTime, 30.25f);
    engine.Step(kTick);
    EXPECT_EQ(clock->minuteText, "00");
    EXPECT_EQ(clock->secondsText, "30");
    EXPECT_FLOAT_EQ(clock->timeSlider->value(), clock->timeLeft);
    EXPECT_FALSE(clock->timerleftpanel->activeSelf());
    EXPECT_FALSE(engine.log().Contains("timeleft"));

    // This clock writes its texts after the tick: at 29.95 s secondsText already reads "29", where
    // TimerUI would still show 30.
    engine.RunFrames(2, kTick);  // 29.95 s
    EXPECT_TRUE(clock->timerleftpanel->activeSelf());
    EXPECT_EQ(clock->timelefttxt->text, "29");
    EXPECT_EQ(clock->secondsText, "29");
    EXPECT_TRUE(engine.log().Contains("timeleft"));

    // 300 frames take off 30 s, just over the 29.95 s left, so zero is crossed at the very end.
    engine.RunFrames(300, kTick);
    EXPECT_TRUE(clock->stop);
    EXPECT_EQ(clock->minutes, 0.0f);
    EXPECT_EQ(clock->seconds, 0.0f);
    EXPECT_EQ(clock->minuteText, "00");
    EXPECT_TRUE(ui->LoseDialouge->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(LostEvents(), 1) << "defeat by this clock is reported";
    // The time left is not clamped: it stays near 29.95 - 30 = -0.05, while minutes and seconds
    // are set to 0.
    const float heldAt = clock->timeLeft;
    EXPECT_LT(heldAt, 0.0f);
    // With the time scale back at 1 the frozen game cannot be what holds the clock, so its own
    // stop flag must be.
    Time::SetTimeScale(1);
    engine.RunFrames(5, kTick);
    EXPECT_EQ(clock->timeLeft, heldAt) << "halted at zero";
    EXPECT_EQ(LostEvents(), 1);
}

TEST_F(ClockTest, HidetimerHidesItsObjectTwoSecondsAfterItsFirstFrameOnlyOnce) {
    GameObject* banner = engine.CreateGameObject("Banner");
    banner->AddComponent<game::hidetimer>();
    // Visible after 1.9 s and hidden after 2.1 s, on either side of the two seconds.
    engine.RunFrames(19, kTick);
    EXPECT_TRUE(banner->activeSelf());
    engine.RunFrames(2, kTick);
    EXPECT_FALSE(banner->activeSelf());
    banner->SetActive(true);
    // Four seconds, twice the delay, would hide the banner again if activation scheduled a new
    // hiding.
    engine.RunFrames(40, kTick);
    EXPECT_TRUE(banner->activeSelf()) << "scheduled once in the object's life";
}

TEST_F(ClockTest, TimehandlerRestartsAtFiveWhenItRunsOut) {
    auto* countdown = engine.CreateGameObject("Countdown")->AddComponent<game::timehandler>();
    countdown->timeLeft = 0.25f;
    // 0.25 s drops to 0.05 in two frames. The third goes below zero and sets exactly 5, dropping
    // the overshoot, and the countdown runs on from there.
    engine.RunFrames(2, kTick);
    EXPECT_NEAR(countdown->timeLeft, 0.05f, 1e-4f);
    engine.Step(kTick);
    EXPECT_EQ(countdown->timeLeft, 5.0f);
    engine.Step(kTick);
    EXPECT_NEAR(countdown->timeLeft, 4.9f, 1e-4f);
}

}  // namespace
