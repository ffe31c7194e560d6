// The 14-day claim cycle on a hand-set clock: the 24 h and 48 h windows, the
// turn after day 14, corrupt saved state, and the state across a reopen.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/kits/rewards/DailyRewardCycle.h"
#include "platform/store/MemoryPrefsStore.h"
#include "platform/store/Prefs.h"

using namespace platform;

namespace {

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kStart = 1700000000;

class CycleTest : public ::testing::Test {
protected:
    Engine engine{EngineConfig{.echoLog = false}};
    ManualRewardClock clock{kStart};
    // Must stay declared after clock, which it is built from: members are initialised in
    // declaration order. It also exists before SetUp installs a store, so the tests rely on it
    // reading Prefs at each Check or Claim.
    DailyRewardCycle cycle{clock};

    // A new memory store per test, so no claim saved by one test is seen by the next.
    void SetUp() override { Prefs::Use(std::make_shared<MemoryPrefsStore>()); }
    void TearDown() override { Prefs::Use(nullptr); }
};

TEST_F(CycleTest, ClaimWindowsAcrossDays) {
    struct Step {
        const char* what;
        std::int64_t advance;  // seconds since the previous step
        bool claim;
        int expectClaimable;   // before the step's claim
        bool expectContinues;
        int expectClaimed;     // the claim's result (0: refused)
    };
    // The rows are one timeline, not separate cases: each starts from the claims and the clock the
    // rows above left. The windows count from the last successful claim, so day 3, claimed 48 h
    // less a second after day 2, continues the cycle, while a full 48 h after day 3 falls back to
    // day 1.
    const std::vector<Step> steps = {
        {"fresh: day 1 at once", 0, true, 1, false, 1},
        {"twice within 24 h is refused", kHour, true, 0, false, 0},
        {"one second short of 24 h", 23 * kHour - 1, false, 0, false, 0},
        {"24 h after day 1", 1, true, 2, true, 2},
        {"one second short of 48 h still continues", 48 * kHour - 1, true, 3, true, 3},
        {"48 h without a claim restarts", 48 * kHour, false, 1, false, 0},
        {"the restarted cycle gives day 1", 0, true, 1, false, 1},
        {"then day 2 again", 30 * kHour, true, 2, true, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        clock.Advance(s.advance);
        DailyRewardStatus st = cycle.Check();
        EXPECT_EQ(st.claimableDay, s.expectClaimable);
        EXPECT_EQ(st.continuesCycle, s.expectContinues);
        // expectClaimed is compared just in the rows that claim; in the others its 0 is unused.
        if (s.claim) EXPECT_EQ(cycle.Claim(), s.expectClaimed);
    }
    // The refused claim saved nothing: day 2 came 24 h after day 1, not after the refusal.
    EXPECT_EQ(Prefs::GetInt(DailyRewardCycle::kLastClaimedDayKey), 2);
}

TEST_F(CycleTest, StatusBetweenClaimsCountsDownAndShowsTheDays) {
    cycle.Claim();
    clock.Advance(kHour);
    cycle.Claim();  // refused
    DailyRewardStatus st = cycle.Check();
    EXPECT_EQ(st.nextDay, 2);
    EXPECT_EQ(st.secondsUntilClaimable, 23 * kHour);
    // While a day is locked the next change is its opening, so both counts agree: 24 h less the
    // hour passed. Had the refused claim restarted the wait, they would read 24 h.
    EXPECT_EQ(st.secondsUntilChange, 23 * kHour);
    EXPECT_EQ(st.DayState(1), RewardDayState::Claimed);
    EXPECT_EQ(st.DayState(2), RewardDayState::Locked);

    clock.Advance(30 * kHour);  // 31 h after day 1: day 2 open for 17 h more
    st = cycle.Check();
    EXPECT_EQ(st.DayState(1), RewardDayState::Claimed);
    EXPECT_EQ(st.DayState(2), RewardDayState::Claimable);
    // With the day open, the next change is the end of its window: 48 h less the 31 h since day 1.
    EXPECT_EQ(st.secondsUntilChange, 17 * kHour);

    // 31 h + 17 h is exactly 48 h, which already counts as missed.
    clock.Advance(17 * kHour);  // missed: the old claims no longer show
    st = cycle.Check();
    EXPECT_EQ(st.DayState(1), RewardDayState::Claimable);
    EXPECT_EQ(st.DayState(2), RewardDayState::Locked);
}

TEST_F(CycleTest, AfterDayFourteenTheCycleStartsAgainNextDay) {
    for (int day = 1; day <= DailyRewardCycle::kDays; ++day) {
        ASSERT_EQ(cycle.Claim(), day);
        // 25 h lies between the 24 h wait and the 48 h limit, so each claim continues the cycle.
        clock.Advance(25 * kHour);
    }
    clock.Advance(-25 * kHour);  // back to just after the fourteenth claim
    clock.Advance(kHour);
    DailyRewardStatus st = cycle.Check();
    EXPECT_EQ(st.claimableDay, 0);
    EXPECT_EQ(st.nextDay, 1);
    // The finished cycle stays on show until the next day 1 opens, though nextDay is already 1.
    for (int day = 1; day <= DailyRewardCycle::kDays; ++day) EXPECT_EQ(st.DayState(day), RewardDayState::Claimed);

    clock.Advance(23 * kHour);
    st = cycle.Check();
    EXPECT_EQ(st.claimableDay, 1);
    EXPECT_FALSE(st.continuesCycle);  // a new cycle, not day 15
    EXPECT_EQ(st.DayState(14), RewardDayState::Locked);
    EXPECT_EQ(cycle.Claim(), 1);
}

TEST_F(CycleTest, CorruptSavedStateIsRepairedAndReportedOnce) {
    struct Case {
        const char* what;
        int day;
        std::string time;  // "" = key absent
        int expectClaimable;
        std::int64_t expectWait;
        const char* expectLog;
    };
    const std::string now = std::to_string(kStart);
    // In the first five rows the saved state is unusable and day 1 is open at once. In the last
    // the day is kept and the wait is 24 h from now, not 34 h. That row must stay last: the claim
    // after the loop builds on the state it leaves.
    const std::vector<Case> cases = {
        {"negative day", -3, now, 1, 0, "outside 0..14"},
        {"day beyond the cycle", 15, now, 1, 0, "outside 0..14"},
        {"time that is not a number", 5, "soon", 1, 0, "is not a time"},
        {"time with trailing junk", 5, now + "x", 1, 0, "is not a time"},
        {"day without a time", 5, "", 1, 0, "is not a time"},
        {"time ten hours ahead", 5, std::to_string(kStart + 10 * kHour), 0, 24 * kHour, "ahead of the clock"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no keys and an empty log, so a repair or report from the case
        // before cannot affect its counts.
        Prefs::DeleteAll();
        engine.log().Clear();
        Prefs::SetInt(DailyRewardCycle::kLastClaimedDayKey, c.day);
        if (!c.time.empty()) Prefs::SetString(DailyRewardCycle::kLastClaimTimeKey, c.time);

        DailyRewardStatus st = cycle.Check();
        EXPECT_EQ(st.claimableDay, c.expectClaimable);
        EXPECT_EQ(st.secondsUntilClaimable, c.expectWait);
        EXPECT_EQ(engine.log().Count(c.expectLog), 1u);
        cycle.Check();  // repaired: no second report
        EXPECT_EQ(engine.log().Count(c.expectLog), 1u);
    }
    // A future time keeps the day: the next claim continues with day 6.
    clock.Advance(24 * kHour);
    EXPECT_EQ(cycle.Claim(), 6);
}

TEST_F(CycleTest, ClaimStateSurvivesReopeningTheSavedStore) {
    // The process id separates test processes running at once, the counter repeated runs inside
    // one process.
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("mecha_rewards_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Past 2038, where a 32-bit count of seconds would have wrapped.
    clock.Set(std::int64_t{1} << 32);

    Prefs::Use(Prefs::OpenProfile(dir));
    ASSERT_EQ(cycle.Claim(), 1);
    clock.Advance(25 * kHour);
    ASSERT_EQ(cycle.Claim(), 2);
    // Lets go of the first store before the same directory is opened again, so day 2 has to come
    // from what was saved there.
    Prefs::Use(nullptr);

    Prefs::Use(Prefs::OpenProfile(dir));
    clock.Advance(kHour);
    DailyRewardStatus st = cycle.Check();
    EXPECT_EQ(st.lastClaimedDay, 2);
    EXPECT_EQ(st.secondsUntilClaimable, 23 * kHour);
    clock.Advance(23 * kHour);
    EXPECT_EQ(cycle.Claim(), 3);
    Prefs::Use(nullptr);
    std::filesystem::remove_all(dir);
}

}  // namespace
