// Browsing, unlocking and buying robots: balances, keys, and the choice the
// gameplay scene reads.
#include "menus/MenuFlowFixture.h"

using namespace menustest;

namespace {

using RobotSelection = MenuFlowTest;
using platform::Prefs;

// Opens the robot panel with a chosen balance and tells a locked robot from an owned one by what
// is on show. ButtonClick acts at once, but the models and the lock are brought up to date in the
// physics step, so tests call Physics() before they look at those.
class RobotPanel : public MenuFlowTest {
protected:
    // The balance is stored before the menu is built, so the coin labels already show it when the
    // panel opens.
    void Open(int golds) {
        Prefs::SetInt("totalGolds", golds);
        BuildMenu();
        Frame();
        menu->Robot_Selection();
    }
    bool Locked() { return Shown(robots->vlockImages) && Shown(robots->unlockBtns) && !Shown(robots->NextBtn); }
    void Physics() { engine.Step(Time::fixedDeltaTime()); }
};

TEST_F(RobotPanel, BrowsingShowsEachRobotAndSavesOnlyAnUnlockedChoice) {
    // Owning robot 2 puts an unlocked robot between the locked 1 and 3, so the walk below meets
    // both kinds in both directions.
    Prefs::SetInt("v2", 1);
    Open(500);
    EXPECT_EQ(robots->Coin[0]->text, " 500");
    EXPECT_EQ(robots->Coin[1]->text, " 500");
    EXPECT_EQ(Prefs::GetInt("VehicleIndex", -1), 0);
    EXPECT_TRUE(Shown(robots->robotPowers[0]));

    // The walk wraps at both ends: right from 3 gives 0, and left from 0 gives 3. The saved choice
    // changes only on owned robots: passing 1 keeps 0, reaching 2 saves 2, and moving on to 3
    // still keeps 2.
    struct Step {
        const char* button;
        int shown;
        bool locked;
        int saved;
    } steps[] = {{"right", 1, true, 0}, {"right", 2, false, 2}, {"right", 3, true, 2},
                 {"right", 0, false, 0}, {"left", 3, true, 0},  {"left", 2, false, 2}};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.button) + " to robot " + std::to_string(s.shown));
        robots->ButtonClick(s.button);
        EXPECT_EQ(robots->vIndex, s.shown);
        EXPECT_FALSE(Shown(robots->vehicles[static_cast<std::size_t>(s.shown)])) << "a browse hides the models";
        Physics();
        EXPECT_TRUE(Shown(robots->vehicles[static_cast<std::size_t>(s.shown)])) << "the next physics step shows it";
        EXPECT_TRUE(Shown(robots->robotPowers[static_cast<std::size_t>(s.shown)]));
        EXPECT_EQ(Locked(), s.locked);
        // The labels start at robot 1, so the label of robot n has index n - 1 and robot 0 has
        // none. Only the label of the locked robot on show may be visible.
        for (int price = 1; price <= 3; ++price)
            EXPECT_EQ(Shown(robots->UnlockLable[static_cast<std::size_t>(price - 1)]), s.locked && price == s.shown);
        EXPECT_EQ(Prefs::GetInt("VehicleIndex"), s.saved) << "a locked robot is never the choice";
    }
}

TEST_F(RobotPanel, BuyingNeedsTheFullPriceAndChargesOnce) {
    // The pairs sit on the edge of the price: 10000 buys robot 1 and 9999 does not, 30000 buys
    // robot 3 and 29999 does not.
    struct Case {
        int robot, golds;
        bool buys;
    } cases[] = {{1, 10000, true}, {1, 9999, false}, {2, 25000, true}, {3, 29999, false}, {3, 30000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("robot " + std::to_string(c.robot) + " with " + std::to_string(c.golds));
        // The cases share one test body, so a robot bought in one would still be owned in the next
        // if the store were not cleared before the menu is rebuilt.
        Prefs::DeleteAll();
        Open(c.golds);
        for (int i = 0; i < c.robot; ++i) robots->ButtonClick("right");
        robots->ButtonClick("unlock");
        EXPECT_EQ(Shown(robots->unlockDialogue), c.buys);
        EXPECT_EQ(Shown(robots->NoUnlockLevelDialogue), !c.buys);

        // "yes" reached with too few coins (a stale dialogue, a direct call)
        // charges nothing; with enough it buys once however often it comes.
        robots->ButtonClick("yes");
        robots->ButtonClick("yes");
        const int price = game::VehicleSelection::kPrices[static_cast<std::size_t>(c.robot)];
        EXPECT_EQ(Prefs::GetInt("totalGolds"), c.buys ? c.golds - price : c.golds);
        EXPECT_EQ(Prefs::GetInt("v" + std::to_string(c.robot)), c.buys ? 1 : 0);
        EXPECT_EQ(Prefs::GetInt("VehicleIndex"), c.buys ? c.robot : 0);
        EXPECT_EQ(robots->Coin[0]->text, " " + std::to_string(Prefs::GetInt("totalGolds")));
        EXPECT_FALSE(Shown(robots->unlockDialogue));
        EXPECT_TRUE(Shown(robots->NoUnlockLevelDialogue)) << "a second yes (or one without the coins) says not enough";
        Physics();
        EXPECT_EQ(Locked(), !c.buys);
        robots->ButtonClick("no");
        EXPECT_FALSE(Shown(robots->NoUnlockLevelDialogue) || Shown(robots->unlockDialogue));
    }
}

TEST_F(RobotPanel, YesOnRobotZeroSpendsNothingAndRewardsGrantRobots) {
    Open(50000);
    robots->ButtonClick("yes");
    EXPECT_EQ(Prefs::GetInt("totalGolds"), 50000);
    Physics();
    EXPECT_FALSE(Shown(robots->NoUnlockLevelDialogue)) << "robot 0 on show hides the dialogues every step";

    robots->ButtonClick("left");  // robot 3
    // The reward moves the panel to robot 2 and marks it as owned, but it does not choose it:
    // VehicleIndex keeps 0.
    robots->UnlockDailyRewardRobot_2();
    EXPECT_EQ(robots->vIndex, 2);
    EXPECT_EQ(Prefs::GetInt("v2"), 1);
    EXPECT_EQ(Prefs::GetInt("VehicleIndex"), 0);
    EXPECT_TRUE(Shown(robots->robotPowers[3])) << "the powers card stays";

    // Moves the panel on to robot 3 and sets all three ownership flags without touching the
    // balance.
    robots->UnlockAllVehicle();
    EXPECT_EQ(robots->vIndex, 3);
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(Prefs::GetInt("v" + std::to_string(r)), 1);
    Physics();
    EXPECT_TRUE(Shown(robots->vehicles[3]));
    for (const auto& label : robots->UnlockLable) EXPECT_FALSE(Shown(label));
    EXPECT_EQ(Prefs::GetInt("totalGolds"), 50000);
}

TEST_F(RobotPanel, AMissingModelIsLoggedOnceNotEveryStep) {
    Open(0);
    // Leaves three models, with indexes 0 to 2, so the step left from 0 to robot 3 asks for one
    // past the end. Ten physics steps then meet the same fault and must add one log line between
    // them.
    robots->vehicles.pop_back();
    robots->ButtonClick("left");  // robot 3 has no model now
    for (int i = 0; i < 10; ++i) Physics();
    EXPECT_EQ(LoggedTimes("vehicles[3]: out of range (3 entries)"), 1u);
    EXPECT_TRUE(Locked()) << "the rest of the panel still works";
}

}  // namespace
