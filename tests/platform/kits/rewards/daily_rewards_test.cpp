// The daily-rewards component: the claim hook, the claimable-day check at its
// moments, and the window's cells and buttons.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/kits/rewards/DailyRewards.h"
#include "platform/store/MemoryPrefsStore.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

constexpr std::int64_t kHour = 3600;

// Stands in for the game's reward contents: records what it was asked to pay.
struct RewardBook : Behaviour {
    std::vector<int> paid, gifts;
    // Makes the payment throw before it is recorded, so a failed day leaves nothing in paid.
    bool fail = false;
    void Updated_Coins(int day) {
        if (fail) throw std::runtime_error("coins service down");
        paid.push_back(day);
    }
    void ClaimableGift(int day) { gifts.push_back(day); }
};

}  // namespace

// Registers both methods under the names by which the rewards component calls them. MakeRewards
// sets "ClaimableGift" itself but names no operation for payments, so the tests rely on
// "Updated_Coins" being the one DailyRewards calls by default.
MECHA_COMPONENT(RewardBook) {
    t.Op("Updated_Coins", &RewardBook::Updated_Coins);
    t.Op("ClaimableGift", &RewardBook::ClaimableGift);
}

namespace {

class DailyRewardsTest : public ::testing::Test {
protected:
    Engine engine{EngineConfig{.echoLog = false}};
    // Shared by every component MakeRewards creates, so one Advance moves time for them all. Frame
    // time does not move it: a Step leaves the countdown where it was.
    std::shared_ptr<ManualRewardClock> clock = std::make_shared<ManualRewardClock>(1700000000);
    RewardBook* book = nullptr;
    DailyRewards* rewards = nullptr;
    // Components made in the same test all report into these two lists, so expected values must
    // count the events of each of them.
    std::vector<int> claimedHeard, claimableHeard;

    // The order matters: the store is in place before any component can check the cycle, and book
    // exists before MakeRewards, which dereferences it.
    void SetUp() override {
        Prefs::Use(std::make_shared<MemoryPrefsStore>());
        engine.System<EventSystem>().readDevices = false;
        book = engine.CreateGameObject("Game")->AddComponent<RewardBook>();
        rewards = MakeRewards();
    }
    void TearDown() override { Prefs::Use(nullptr); }

    DailyRewards* MakeRewards(const std::string& panelTemplate = "") {
        auto* r = engine.CreateGameObject("DailyRewards")->AddComponent<DailyRewards>();
        r->SetClock(clock);
        r->rewardTarget = book->gameObject();
        r->claimableOperation = "ClaimableGift";
        r->panelTemplate = panelTemplate;
        r->onClaimed = [this](int d) { claimedHeard.push_back(d); };
        r->onClaimableDay = [this](int d) { claimableHeard.push_back(d); };
        return r;
    }
    // Claims days 1..n a day apart, leaving the clock at the last claim.
    void ClaimDays(int n) {
        for (int d = 1; d <= n; ++d) {
            // 25 h is past the 24 h wait and short of the 48 h limit, so day d follows day d - 1.
            // Day 1 needs no wait, and nothing is advanced after the last claim.
            if (d > 1) clock->Advance(25 * kHour);
            rewards->Claim();
        }
    }
    // Days count from 1 but the cells from 0: day 4 is days[3]. The window must already have been
    // opened, by OpenPanel or by a claim.
    std::string Cell(int day) { return rewards->panel().days[static_cast<std::size_t>(day - 1)].label->text; }
    bool CellClickable(int day) { return rewards->panel().days[static_cast<std::size_t>(day - 1)].button->interactable; }
};

TEST_F(DailyRewardsTest, EachClaimPaysItsDayOnceThroughTheHookAndTheListener) {
    ClaimDays(3);
    rewards->Claim();  // the same day again: refused
    EXPECT_EQ(book->paid, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(claimedHeard, (std::vector<int>{1, 2, 3}));
    // The window opens announcing the reward.
    ASSERT_TRUE(rewards->isPanelOpen());
    EXPECT_NE(rewards->panel().status->text.find("Day 3 reward claimed!"), std::string::npos);
}

TEST_F(DailyRewardsTest, AFailingHookIsLoggedAndTheClaimStillCounts) {
    book->fail = true;
    rewards->Claim();
    EXPECT_TRUE(engine.log().Contains("coins service down"));
    // The exception stays inside Claim: the listener still hears day 1 and the day is saved, so
    // the failed payment is not tried again by claiming the same day.
    EXPECT_EQ(claimedHeard, std::vector<int>{1});
    EXPECT_EQ(Prefs::GetInt(DailyRewardCycle::kLastClaimedDayKey), 1);
}

TEST_F(DailyRewardsTest, TheClaimableCheckRunsAtStartOnResumeAndOnRefresh) {
    engine.Step(0.016f);  // Start on a fresh cycle: day 1 is claimable but raises nothing
    EXPECT_EQ(rewards->status().claimableDay, 1);
    EXPECT_TRUE(claimableHeard.empty());

    rewards->Claim();
    // 30 h after day 1 is inside the 24 h to 48 h window, so each check from here on finds day 2
    // claimable.
    clock->Advance(30 * kHour);
    engine.SendApplicationPause(true);  // going to the background checks nothing
    EXPECT_TRUE(claimableHeard.empty());
    engine.SendApplicationPause(false);
    rewards->OpenPanel();
    rewards->Refresh();
    // One report each for the resume, the opening and the refresh: a check repeats the day even if
    // it was reported before.
    EXPECT_EQ(claimableHeard, (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(book->gifts, claimableHeard);

    // A fresh component (the next run of the game) checks when it starts.
    DailyRewards* next = MakeRewards();
    (void)next;
    // Runs the new component's Start, which adds the fourth report. The first component's window
    // is still open, but an ordinary frame adds no report of its own.
    engine.Step(0.016f);
    EXPECT_EQ(claimableHeard.size(), 4u);
    EXPECT_EQ(book->paid, std::vector<int>{1});  // checks never pay the day itself
}

TEST_F(DailyRewardsTest, TheWindowShowsEachDayAndItsButtonsWork) {
    ClaimDays(3);
    rewards->ClosePanel();
    // Exactly 24 h after the third claim, the first moment at which day 4 is open.
    clock->Advance(24 * kHour);
    rewards->OpenPanel();

    for (int d = 1; d <= 3; ++d) EXPECT_EQ(Cell(d), "Day " + std::to_string(d) + "\nClaimed");
    EXPECT_EQ(Cell(4), "Day 4\nClaim!");
    EXPECT_EQ(Cell(5), "Day 5\nLocked");
    EXPECT_TRUE(CellClickable(4));
    EXPECT_FALSE(CellClickable(3));
    EXPECT_FALSE(CellClickable(5));
    EXPECT_TRUE(rewards->panel().claimButton->interactable);

    // A click on the claim button, through the event system.
    engine.Step(0.016f);
    Rect claim = rewards->panel().claimButton->GetComponent<RectTransform>()->ScreenRect();
    engine.System<EventSystem>().Tap(claim.center());
    // The tap has taken effect by the time Tap returns: payment, cell and button are checked with
    // no further frame.
    EXPECT_EQ(book->paid.back(), 4);
    EXPECT_EQ(Cell(4), "Day 4\nClaimed");
    EXPECT_FALSE(rewards->panel().claimButton->interactable);

    rewards->panel().closeButton->Press();
    EXPECT_FALSE(rewards->isPanelOpen());
}

TEST_F(DailyRewardsTest, AnOpenWindowCountsDownAndRefreshesWhenTheDayArrives) {
    rewards->Claim();
    // Leaves 10 s of the 24 h wait, which the status line shows as 00:00:10.
    clock->Advance(24 * kHour - 10);
    rewards->OpenPanel();
    EXPECT_NE(rewards->panel().status->text.find("Day 2 in 00:00:10"), std::string::npos);

    clock->Advance(5);
    // The open window rewrites its countdown during the frame, without a call to Refresh; the day
    // is still 5 s away, so no report is raised.
    engine.Step(0.016f);
    EXPECT_NE(rewards->panel().status->text.find("Day 2 in 00:00:05"), std::string::npos);
    EXPECT_TRUE(claimableHeard.empty());

    clock->Advance(5);
    // The wait reaches 24 h exactly: this frame alone updates the status, reports day 2 once and
    // redraws its cell.
    engine.Step(0.016f);
    EXPECT_EQ(rewards->status().claimableDay, 2);
    EXPECT_EQ(claimableHeard, std::vector<int>{2});
    EXPECT_EQ(Cell(2), "Day 2\nClaim!");
}

TEST_F(DailyRewardsTest, AWindowTemplateIsUsedAndABrokenOneFallsBackToTheBuiltIn) {
    // Templates made from the built-in window: one whole, one missing its status line.
    GameObject* holder = engine.CreateDetached("Templates");
    DailyRewardsPanel whole = DailyRewardsPanel::Build(*holder, 0);
    whole.root->name = "FancyRewards";
    DailyRewardsPanel broken = DailyRewardsPanel::Build(*holder, 0);
    broken.root->name = "BrokenRewards";
    // The status text sits in a child of the element looked up by name, so its parent is
    // destroyed. It goes at once, before the window is registered as a template.
    engine.DestroyImmediate(broken.status->transform()->parent()->gameObject());
    Assets& assets = engine.System<Assets>();
    assets.Add("prefab", "FancyRewards", {whole.root.get(), nullptr});
    assets.Add("prefab", "BrokenRewards", {broken.root.get(), nullptr});

    DailyRewards* fancy = MakeRewards("FancyRewards");
    fancy->OpenPanel();
    GameObject* root = fancy->panel().root.get();
    // Tests that the name begins with "FancyRewards", so anything added after it is allowed.
    EXPECT_EQ(root->name.rfind("FancyRewards", 0), 0u);
    EXPECT_EQ(root->transform().parent(), &fancy->gameObject()->transform());
    fancy->panel().claimButton->Press();
    EXPECT_EQ(book->paid, std::vector<int>{1});

    // Shares the store and clock with fancy, so day 1 is already claimed here; what matters is
    // which window opens.
    DailyRewards* fallback = MakeRewards("BrokenRewards");
    fallback->OpenPanel();
    EXPECT_TRUE(engine.log().Contains("window template 'BrokenRewards': no element named 'Status'"));
    EXPECT_EQ(fallback->panel().root->name, DailyRewardsPanel::kRootName);
    EXPECT_TRUE(fallback->isPanelOpen());
}

// A window the scene holds is taken before any template; one missing an
// element is reported and the template (here none: the built-in one) is used.
TEST_F(DailyRewardsTest, AWindowInTheSceneIsTakenFirstAndABrokenOneFallsBack) {
    GameObject* scene = engine.CreateGameObject("Menu");
    DailyRewardsPanel own = DailyRewardsPanel::Build(*scene, 0);
    own.root->name = "OwnWindow";
    DailyRewards* r = MakeRewards();
    r->panelObject = own.root;
    r->OpenPanel();
    // The scene's window itself is used, not a copy, so the presses below act on own.root.
    EXPECT_EQ(r->panel().root.get(), own.root.get());
    EXPECT_TRUE(own.root->activeSelf());
    r->panel().claimButton->Press();
    EXPECT_EQ(book->paid, std::vector<int>{1});
    r->panel().closeButton->Press();
    // Closing deactivates the window and does not destroy it, so the scene keeps its object.
    EXPECT_FALSE(own.root->activeSelf());

    DailyRewardsPanel broken = DailyRewardsPanel::Build(*scene, 0);
    broken.root->name = "BrokenWindow";
    // Removed before the component first opens the window, which is when the missing element is
    // found and logged.
    engine.DestroyImmediate(broken.claimButton->gameObject());
    DailyRewards* fallback = MakeRewards();
    fallback->panelObject = broken.root;
    fallback->OpenPanel();
    EXPECT_TRUE(engine.log().Contains("daily rewards: window /Menu/BrokenWindow: no element named 'Claim'; using the built-in window"));
    EXPECT_EQ(fallback->panel().root->name, DailyRewardsPanel::kRootName);
    // The rejected window must not stay on show beside the built-in one.
    EXPECT_FALSE(broken.root->activeSelf());
}

}  // namespace
