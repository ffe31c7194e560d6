// How a level ends: victory by points, defeat by death or by the clock, the
// keys each outcome writes, what analytics and the ad manager hear, and the
// time scale and volume each dialog leaves behind.
#include "HudRig.h"

using namespace uitest;

namespace {

using OutcomeTest = HudTest;

TEST_F(OutcomeTest, ReachingTheTargetRunsBannerThenDialogOnce) {
    Prefs::SetInt(CurrentLevel, 3);
    Prefs::SetInt(UnlockedLevels, 3);
    Prefs::SetInt(game::keys::LevelPoints, 1000);
    Build(100);
    gm->levelNo = 3;
    Frames(1);

    // 60 is short of the 100 needed, and 60 + 50 = 110 passes it. Two waits follow, 1 s to the
    // banner and 5 s more to the dialog: the checks at 0.5 + 0.6 = 1.1 s find the banner, those at
    // 6.1 s the dialog.
    ui->AddToReward(60);
    EXPECT_FALSE(ui->victoryStarted());
    ui->AddToReward(50);  // 110 >= 100
    EXPECT_FALSE(Active(ui->hidecanvas[0]));
    EXPECT_TRUE(Active(ui->levelcompletehurdle));
    EXPECT_FALSE(Active(ui->victoryImg)) << "the banner waits 1 s";

    // A shot already in flight pays, but starts no second victory.
    Seconds(0.5f);
    ui->AddToReward(40);
    EXPECT_EQ(ui->currentPoints, 150);

    Seconds(0.6f);
    EXPECT_TRUE(Active(ui->victoryImg));
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_FALSE(Active(ui->hidecontrol[0]));
    EXPECT_FALSE(Active(ui->hidecontrol[1]));
    EXPECT_FALSE(Active(ui->WinDialouge));

    Seconds(5.0f);
    EXPECT_TRUE(ui->iscomplete);
    EXPECT_TRUE(Active(ui->WinDialouge));
    EXPECT_FALSE(Active(ui->victoryImg)) << "the banner gives way to the dialog";
    EXPECT_TRUE(Active(gm->levelcompletesound));
    EXPECT_TRUE(Active(ui->Next));
    EXPECT_TRUE(ui->isdialogOpen);
    EXPECT_FALSE(launcher->targetSeeking);
    EXPECT_EQ(Time::timeScale(), 1.0f) << "the game runs on behind the victory dialog";
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    // The points are banked with the dialog, not when the target is reached, so the 40 earned in
    // between count too: 1000 + 60 + 50 + 40 = 1150.
    EXPECT_EQ(Prefs::GetInt(game::keys::LevelPoints), 1150);
    EXPECT_EQ(Prefs::GetInt(game::keys::totalGolds), 150);
    EXPECT_EQ(ui->totalcoins->text, "150");
    EXPECT_EQ(Prefs::GetInt(UnlockedLevels), 4);
    EXPECT_EQ(AnalyticsNames(), std::vector<std::string>{"Level 3 Won"});
    EXPECT_EQ(Interstitials("OnSuccess"), 1);

    // Later rewards and a dialog animation event asking again change nothing more.
    Seconds(7.0f);
    // The 7 s waits are longer than the 6 s from target to dialog, so a second victory started by
    // this reward or by the direct call would have finished and shown up in the counts.
    ui->AddToReward(10);
    ui->WinAnimationDelay();
    Seconds(7.0f);
    EXPECT_EQ(Prefs::GetInt(game::keys::LevelPoints), 1150);
    EXPECT_EQ(Prefs::GetInt(UnlockedLevels), 4);
    EXPECT_EQ(AnalyticsNames().size(), 1u);
    EXPECT_EQ(Interstitials("OnSuccess"), 1);
    EXPECT_EQ(Prefs::GetInt(game::keys::totalGolds), 160) << "coins still count";
}

TEST_F(OutcomeTest, PauseDuringTheBannerHoldsTheDialog) {
    Build(10);
    Frames(1);
    ui->AddToReward(10);
    Seconds(1.1f);
    ASSERT_TRUE(Active(ui->victoryImg));
    ui->Pause();
    // Ten seconds are twice the banner's wait, so a wait in real time would open the dialog during
    // the pause. The 5.1 s after Resume cover what was left of it.
    Seconds(10.0f);
    EXPECT_FALSE(Active(ui->WinDialouge));
    ui->Resume();
    Seconds(5.1f);
    EXPECT_TRUE(Active(ui->WinDialouge));
}

// What a victory unlocks and whether it offers a next level, by mode and saved indices.
struct UnlockCase {
    const char* name;
    // The values saved before the win: the mode, the current level and task, then the highest
    // unlocked level and task.
    int mode, level, task, unlocked, unlockedTasks;
    int wantUnlocked, wantUnlockedTasks;
    bool wantNext;
};

void PrintTo(const UnlockCase& c, std::ostream* os) { *os << c.name; }

class VictoryUnlockTest : public HudTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(VictoryUnlockTest, WritesTheUnlockKeys) {
    const UnlockCase& c = GetParam();
    Prefs::SetInt(game::keys::mode, c.mode);
    Prefs::SetInt(CurrentLevel, c.level);
    Prefs::SetInt(CurrentLevel_OpenWorld, c.task);
    Prefs::SetInt(UnlockedLevels, c.unlocked);
    Prefs::SetInt(UnlockedLevels_OpenWorld, c.unlockedTasks);
    Build();
    Frames(1);
    // Called directly, without points, banner or waits: the keys and the Next button must be
    // settled when it returns.
    ui->GameOverUI(true);
    EXPECT_EQ(Prefs::GetInt(UnlockedLevels), c.wantUnlocked);
    EXPECT_EQ(Prefs::GetInt(UnlockedLevels_OpenWorld), c.wantUnlockedTasks);
    EXPECT_EQ(Active(ui->Next), c.wantNext);
    EXPECT_TRUE(Active(ui->WinDialouge));
}

// A win unlocks one more only when the index played equals the unlocked one: 3 of 3 gives 4, while
// 1 of 3 leaves 3. Indices count from 0, so the fiftieth is 49 and offers no Next; classic still
// writes 50 there, open world stays at 49. A saved task of 49 holds back a classic win as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, VictoryUnlockTest,
    ::testing::Values(UnlockCase{"ClassicNewest", 0, 3, 0, 3, 0, 4, 0, true},
                      UnlockCase{"ClassicReplay", 0, 1, 0, 3, 0, 3, 0, true},
                      UnlockCase{"ClassicFiftieth", 0, 49, 0, 49, 0, 50, 0, false},
                      UnlockCase{"ClassicWithTask49Saved", 0, 3, 49, 3, 10, 3, 10, false},
                      UnlockCase{"OpenWorldNewest", 1, 0, 4, 0, 4, 0, 5, true},
                      UnlockCase{"OpenWorldReplay", 1, 0, 2, 0, 4, 0, 4, true},
                      UnlockCase{"OpenWorldFiftieth", 1, 0, 49, 0, 49, 0, 49, false},
                      UnlockCase{"FreeModeUnlocksNothing", 3, 0, 0, 0, 0, 0, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OutcomeTest, DeathDefeatFreezesReportsAndAsksForAnAd) {
    Build();
    gm->levelNo = 7;
    Frames(1);
    // Invoke finds the method by its name, so renaming LoseDelay means changing this string too.
    ui->Invoke("LoseDelay", 2.5f);  // as the player's death schedules it
    Seconds(2.6f);
    EXPECT_TRUE(Active(ui->LoseDialouge));
    EXPECT_TRUE(Active(gm->levelfailedsound));
    EXPECT_TRUE(ui->isdialogOpen);
    EXPECT_FALSE(launcher->targetSeeking);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_EQ(AnalyticsNames(), std::vector<std::string>{"Level 7 Lost"});
    EXPECT_EQ(Interstitials("OnFailure"), 1);
    EXPECT_FALSE(Active(ui->WinDialouge));
    EXPECT_EQ(Prefs::GetInt(UnlockedLevels), 0);
}

TEST_F(OutcomeTest, TimeOutFreezesWithoutReportOrAd) {
    Build();
    Frames(1);
    // Nothing has to be waited for here: dialog, sound and freeze are in place when timeover
    // returns.
    ui->timeover();
    EXPECT_TRUE(Active(ui->LoseDialouge));
    EXPECT_TRUE(Active(gm->levelfailedsound));
    EXPECT_TRUE(ui->isdialogOpen);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(AnalyticsNames().empty());
    EXPECT_EQ(Interstitials("OnFailure"), 0);
    EXPECT_EQ(engine.log().Count("Not initialize  :"), 0u);
}

TEST_F(OutcomeTest, ABadlyWiredDialogStillSavesAndReports) {
    Prefs::SetInt(CurrentLevel, 2);
    Prefs::SetInt(UnlockedLevels, 2);
    Build();
    ui->WinDialouge = nullptr;
    ui->totalcoins = nullptr;
    Frames(1);
    // One call meets two unassigned fields. Each fault is logged and the result is false, but the
    // steps after it still run, so the unlock, the report and the ad request go through.
    EXPECT_FALSE(ui->CallOperation("GameOverUI", true));
    // The coins are written before the dialog opens (its counters count to them).
    EXPECT_TRUE(engine.log().Contains("exception in GameOverUI of UIManager on /HUD: totalcoins: unassigned"));
    EXPECT_TRUE(engine.log().Contains("WinDialouge: unassigned"));
    EXPECT_EQ(Prefs::GetInt(UnlockedLevels), 3);
    // The report takes GameManager's levelNo, which this test leaves at 0, while the unlock goes
    // by the saved level: 2 of 2 gives 3.
    EXPECT_EQ(AnalyticsNames(), std::vector<std::string>{"Level 0 Won"});
    EXPECT_EQ(Interstitials("OnSuccess"), 1);
}

}  // namespace
