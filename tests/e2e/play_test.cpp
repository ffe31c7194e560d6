// A fresh install played through its menus into the levels and out again,
// by the autoplay bot on the real executable and the shipped data: the
// levels won and lost, the tasks, free mode, the robot bay, the daily reward,
// the rewarded video and the settings, each checked in what the next start
// of the game reads back.
#include "E2eFixture.h"

namespace e2e {
namespace {

// The presses a run made, in order.
std::vector<std::string> Pressed(const Played& run) {
    std::vector<std::string> out;
    for (const json& s : run.Did("press")) out.push_back(s["target"]);
    return out;
}

bool Contains(const std::vector<std::string>& v, const std::string& x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

TEST_F(EndToEnd, AFreshInstallWinsClassicLevelOneAndFindsLevelTwoOpenWithTheCoinsSaved) {
    RELEASE_BUILD_ONLY();
    const Played run = Play("classic:1");
    ASSERT_EQ(run.code, 0) << run.Describe();
    EXPECT_EQ(run.end()["do"], "reached");
    EXPECT_EQ(run.end()["level"], "LEVEL: 1");
    // Consent, the menu, the modes, the level list and the level's own panel: each pressed on screen.
    const std::vector<std::string> presses = Pressed(run);
    for (const char* button : {"/Consent/Dialog/Box/Yes", "/Canvas/Main/Play", "/Canvas/Modes/Classic",
                               "/Canvas/Modes/Select", "/Canvas/Levels/Page1/Level1", "/Canvas/Levels/Play",
                               "/HUD/LevelInfoPanel/Close"})
        EXPECT_TRUE(Contains(presses, button)) << button << "\n" << run.Describe();
    EXPECT_FALSE(run.Did("attack").empty()) << "won without a fight";

    // What the next start reads: the consent given, level 2 open, the coins of the win.
    EXPECT_EQ(Saved("IsFirstTime"), "1");
    EXPECT_EQ(Saved("UnlockedLevels"), "1");
    EXPECT_EQ(Saved("totalGolds"), run.end()["coins"].get<std::string>());
    EXPECT_GT(std::stoi(Saved("totalGolds")), 0);

    // A second start skips the question and goes straight for level 2.
    const Played second = Play("classic:2", "--seconds 20");
    EXPECT_TRUE(second.Did("press", "/Consent/Dialog/Box/Yes").empty()) << second.Describe();
    EXPECT_FALSE(second.Did("press", "/Canvas/Levels/Page1/Level2").empty()) << second.Describe();
    ASSERT_FALSE(second.Did("play").empty()) << second.Describe();
    EXPECT_EQ(second.Did("play").front()["level"], "LEVEL: 2");
}

// A level lost, then RESTART: standing still in level 1 until its clock runs
// out, and walking up to level 10's enemies without hitting back until they
// win. The restart begins the level again; the run ends soon after, on the
// bot's time limit.
struct LossCase {
    const char* name;
    int level;
    const char* goal;
    const char* reason;
    int seconds;  // the bot's time limit: the loss, the restart and a little play
};

void PrintTo(const LossCase& c, std::ostream* os) { *os << c.goal; }

class LostLevel : public EndToEnd, public testing::WithParamInterface<LossCase> {};

TEST_P(LostLevel, IsRestartedFromItsBeginning) {
    RELEASE_BUILD_ONLY();
    const LossCase& c = GetParam();
    ASSERT_EQ(Exec("prefs set UnlockedLevels " + std::to_string(c.level - 1)).code, 0);
    const Played run = Play(c.goal, "--seconds " + std::to_string(c.seconds));
    const std::vector<json> lost = run.Did("lost");
    ASSERT_EQ(lost.size(), 1u) << run.Describe();
    EXPECT_EQ(lost[0]["reason"], c.reason);
    EXPECT_EQ(lost[0]["level"], "LEVEL: " + std::to_string(c.level));
    EXPECT_EQ(run.Did("press", "/HUD/LoseDialog/Restart").size(), 1u) << run.Describe();
    // The level began again: its objective came up a second time, and play went on.
    EXPECT_EQ(run.Did("press", "/HUD/LevelInfoPanel/Close").size(), 2u) << run.Describe();
    ASSERT_EQ(run.Did("play").size(), 2u) << run.Describe();
    EXPECT_EQ(run.Did("play")[1]["level"], "LEVEL: " + std::to_string(c.level));
    EXPECT_GT(run.Did("play")[1]["frame"].get<int>(), lost[0]["frame"].get<int>());
    EXPECT_EQ(run.end()["reason"], "time limit: " + std::to_string(c.seconds) + " s") << run.Describe();
    // A loss saves no progress.
    EXPECT_EQ(Saved("UnlockedLevels"), std::to_string(c.level - 1));
    EXPECT_EQ(Saved("LevelPoints"), "");
}

INSTANTIATE_TEST_SUITE_P(Classic, LostLevel,
                         testing::Values(LossCase{"ByTimeOut", 1, "classic:1,idle,restart", "time-out", 110},
                                         LossCase{"ByDeath", 10, "classic:10,unarmed,restart", "death", 45}),
                         [](const testing::TestParamInfo<LossCase>& info) { return info.param.name; });

TEST_F(EndToEnd, OpenWorldTaskOneIsWonAndTaskTwoLoads) {
    RELEASE_BUILD_ONLY();
    const Played run = Play("task:1,next");
    ASSERT_EQ(run.code, 0) << run.Describe();
    const std::vector<std::string> presses = Pressed(run);
    for (const char* button : {"/Canvas/Modes/OpenWorld", "/Canvas/Modes/Select", "/HUD/Calling/Answer",
                               "/HUD/OpenWorldInfoPanel/Close"})
        EXPECT_TRUE(Contains(presses, button)) << button << "\n" << run.Describe();
    ASSERT_EQ(run.Did("won").size(), 1u) << run.Describe();
    EXPECT_EQ(run.Did("won").front()["level"], "Task: 1");
    EXPECT_EQ(run.end()["level"], "Task: 2");
    EXPECT_EQ(Saved("UnlockedLevels_OpenWorld"), "1");
    EXPECT_GT(std::stoi("0" + Saved("totalGolds")), 0) << "the task pays its coins";
}

TEST_F(EndToEnd, FreeModeIsPlayedToTheEndOfItsClock) {
    RELEASE_BUILD_ONLY();
    const Played run = Play("free");
    ASSERT_EQ(run.code, 0) << run.Describe();
    EXPECT_EQ(run.Did("play").front()["level"], "FREE MODE ");
    EXPECT_TRUE(Contains(Pressed(run), "/Canvas/Modes/Free"));
    EXPECT_GE(run.end()["played"].get<double>(), 60.0) << run.Describe();
    EXPECT_TRUE(run.Did("lost").empty()) << "the player outlived the clock";
    EXPECT_EQ(Saved("mode"), "3");
}

TEST_F(EndToEnd, ARobotBoughtInTheBayIsPlayedInItsOwnPaint) {
    ASSERT_EQ(Exec("prefs set totalGolds 12000").code, 0);
    const Played run = Play("buy:2,next");
    ASSERT_EQ(run.code, 0) << run.Describe();
    EXPECT_TRUE(Contains(Pressed(run), "/Canvas/Robots/Unlock"));
    EXPECT_TRUE(Contains(Pressed(run), "/Canvas/Robots/Confirm/Box/Yes"));
    ASSERT_EQ(run.Did("bought").size(), 1u) << run.Describe();
    EXPECT_EQ(run.Did("bought").front()["coins"], " 2000");
    const json& paints = run.end()["materials"];
    EXPECT_TRUE(std::find(paints.begin(), paints.end(), "RobotSkin1") != paints.end()) << paints.dump();
    EXPECT_TRUE(std::find(paints.begin(), paints.end(), "RobotSkin0") == paints.end()) << paints.dump();
    EXPECT_EQ(Saved("v1"), "1");
    EXPECT_EQ(Saved("totalGolds"), "2000");

    // With too few coins for the next robot the bay says so, and nothing is spent.
    const Played poor = Play("buy:3");
    EXPECT_EQ(poor.code, 1);
    EXPECT_NE(poor.end().value("reason", "").find("not enough coins for robot 3"), std::string::npos) << poor.Describe();
    EXPECT_EQ(Saved("totalGolds"), "2000");
    EXPECT_EQ(Saved("v2"), "");
}

TEST_F(EndToEnd, TheDailyRewardIsClaimedOnceADayAcrossAClockChange) {
    const Played first = Play("daily");
    ASSERT_EQ(first.code, 0) << first.Describe();
    const int day1 = std::stoi(Saved("totalGolds"));
    EXPECT_GT(day1, 0);

    // The same day again: nothing can be claimed, and nothing is paid.
    const Played again = Play("daily");
    EXPECT_EQ(again.code, 1);
    EXPECT_NE(again.end().value("reason", "").find("no daily reward can be claimed now"), std::string::npos)
        << again.Describe();
    EXPECT_EQ(std::stoi(Saved("totalGolds")), day1);

    // A day and an hour later by the wall clock: the second day pays on top.
    const Played tomorrow = Play("daily", "--clock-offset 90000");
    ASSERT_EQ(tomorrow.code, 0) << tomorrow.Describe();
    EXPECT_GT(std::stoi(Saved("totalGolds")), day1);
    EXPECT_EQ(std::stoi(tomorrow.end()["coins"].get<std::string>()), std::stoi(Saved("totalGolds")));
}

TEST_F(EndToEnd, ARewardedVideoWatchedToItsEndPaysItsCoins) {
    const Played run = Play("video");
    ASSERT_EQ(run.code, 0) << run.Describe();
    EXPECT_TRUE(Contains(Pressed(run), "/Canvas/RewardedVideo/Box/Offer/Watch"));
    EXPECT_TRUE(Contains(Pressed(run), "/Rewarded Video/Close")) << "closed only once the reward was earned";
    EXPECT_EQ(Saved("totalGolds"), "200");
}

TEST_F(EndToEnd, TheMusicLevelAndQualitySurviveARestart) {
    const Played set = Play("settings");
    ASSERT_EQ(set.code, 0) << set.Describe();
    EXPECT_EQ(set.end()["music"], 0.25);
    EXPECT_EQ(set.end()["mute"], "off");
    EXPECT_EQ(set.end()["quality"], "Low");

    // The next start shows the music where it was left and draws at the
    // quality picked. Mute lasts only as long as its scene: a start is unmuted.
    const Played next = Play("menu");
    ASSERT_EQ(next.code, 0) << next.Describe();
    EXPECT_EQ(next.end()["music"], 0.25);
    EXPECT_EQ(next.end()["mute"], "on");
    EXPECT_EQ(next.end()["quality"], "Low");
    EXPECT_EQ(Saved("MusicSensitivity"), "0.25");
}

}  // namespace
}  // namespace e2e

namespace e2e {
namespace {

// The process killed outright in the middle of a level (no chance to close
// anything): the saved progress is whole, every key readable, nothing moved
// aside as damaged, and the next start plays on from it.
TEST_F(EndToEnd, AProcessKilledMidLevelLeavesTheSavedProgressWhole) {
    for (const char* set : {"prefs set UnlockedLevels 1", "prefs set totalGolds 1000", "prefs set IsFirstTime 1"})
        ASSERT_EQ(Exec(set).code, 0) << set;
    // Killed a few steps into the fight, while the level writes its keys.
    const int steps = KillAfter("--headless --autoplay classic:2", "play", 3);
    ASSERT_GE(steps, 1) << "the level never began";

    const Output list = Exec("prefs list");
    ASSERT_EQ(list.code, 0) << list.err;
    EXPECT_NE(list.out.find("UnlockedLevels\tint\t1"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("totalGolds\tint\t1000"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("CurrentLevel\tint\t1"), std::string::npos) << "the level chosen before the kill: " << list.out;
    for (const auto& entry : fs::directory_iterator(profile()))
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();

    const Played next = Play("menu");
    ASSERT_EQ(next.code, 0) << next.Describe();
    EXPECT_EQ(next.end()["coins"], " 1000");
    EXPECT_EQ(next.err.find("damaged"), std::string::npos) << next.err;
}

}  // namespace
}  // namespace e2e
