// Rewarded videos through the scene bridge (200 and 600 coins), the daily
// rewards of every day, the claimable-day gift, the daily-reward window's
// music, and the rating prompt after the chosen levels.
#include <vector>

#include "ads/DailyRewardHooks.h"
#include "ads/RateUsHelper.h"
#include "ads/RewardClaimCanvas.h"
#include "ads/Rewardevideocall.h"
#include "ads/Rewardevideomultiply.h"
#include "ads/RewardedVideoBridge.h"
#include "ads/oneneblecomplete.h"
#include "level/GameManager.h"
#include "menus/MenuFlowFixture.h"
#include "platform/kits/rewards/DailyRewards.h"
#include "platform/kits/rewards/RewardClock.h"

using namespace menustest;

namespace {

using platform::Prefs;

class Rewards : public MenuFlowTest {
protected:
    // Reads the saved balance, so the checks see what was stored and not what a label happens to
    // show.
    int Golds() { return Prefs::GetInt("totalGolds"); }

    // The menu's rewarded-video panel wired to a bridge, as the menu scene does.
    game::Rewardevideocall* VideoPanel(game::RewardedVideoBridge*& bridge) {
        GameObject* panel = Obj("VideoPanel");
        auto* call = panel->AddComponent<game::Rewardevideocall>();
        call->rewardedvideoavailable = Obj("Offer", panel, false);
        call->rewardedvideoNotavailable = Obj("NoVideo", panel, false);
        call->SuccessReward = Obj("Success", panel, false);
        bridge = panel->AddComponent<game::RewardedVideoBridge>();
        // Adds a binding that names its component and operation as text, the form that scene data
        // uses, so the test also covers the lookup by name.
        auto bind = [panel](UiEvent& event, const char* op) {
            EventBinding b;
            b.target = panel;
            b.component = "Rewardevideocall";
            b.operation = op;
            event.bindings.push_back(b);
        };
        // The operation names are easy to mix up: RewardedVideoCompleted answers availability and
        // switches the offer on, while onRewardedVideoCompleted, bound below, answers a watched
        // video and pays.
        bind(bridge->onAvailable, "RewardedVideoCompleted");
        bind(bridge->onNotAvailable, "RewardedVideoNotCompleted");
        bind(bridge->onCompleted, "onRewardedVideoCompleted");
        return call;
    }
    void WatchToTheEnd() {
        // A failed ASSERT leaves this helper but not the test that called it, so the test carries
        // on with its own checks.
        ASSERT_TRUE(sdk->rewardedPanel()) << "a video is on show";
        Run(1.2f);  // the countdown of ads.rewardedSeconds
        sdk->CloseRewardedVideo();
        // One frame after the close, so that the completion can reach the listeners before the
        // caller checks the balance.
        Frame();
    }
};

TEST_F(Rewards, TheVideoPanelOffersWhatIsReadyAndPays200ThenReloads) {
    BuildMenu();
    // A starting balance other than zero shows that the reward is added, 1000 + 200 = 1200, and
    // does not replace what was there.
    Prefs::SetInt("totalGolds", 1000);
    game::RewardedVideoBridge* bridge = nullptr;
    game::Rewardevideocall* call = VideoPanel(bridge);
    Frame();
    EXPECT_TRUE(Shown(call->rewardedvideoNotavailable)) << "nothing is ready before the SDK is up";

    Run(kSdkSettled);
    EXPECT_TRUE(Shown(call->rewardedvideoavailable));
    EXPECT_FALSE(Shown(call->rewardedvideoNotavailable));

    bridge->ShowRewardedVideo();
    Frame();
    WatchToTheEnd();
    EXPECT_EQ(Golds(), 1200);
    EXPECT_TRUE(Shown(call->SuccessReward));
    EXPECT_EQ(robots->Coin[0]->text, " 1200") << "the robot panel's balance follows";

    Run(kSdkSettled);
    EXPECT_TRUE(sdk->IsRewardedVideoReady(0)) << "the next video is loaded after the close";
    EXPECT_TRUE(Shown(call->rewardedvideoavailable));

    // A video closed early pays nothing.
    bridge->ShowRewardedVideo();
    Frame();
    // Closed after a single frame, long before the countdown ends. The long run that follows gives
    // a late payment time to show up, and the balance has to stay at 1200.
    sdk->CloseRewardedVideo();
    Run(kSdkSettled);
    EXPECT_EQ(Golds(), 1200);
}

TEST_F(Rewards, TheDoubleRewardButtonPays600ForAnyVideoAndStopsListeningWhenRemoved) {
    BuildMenu();  // its ad manager starts the SDK
    game::RewardedVideoBridge* bridge = nullptr;
    VideoPanel(bridge);
    // Built inactive and switched on once its fields are filled in, so that the component finds
    // them set when it is enabled.
    GameObject* complete = Obj("LevelComplete", nullptr, false);
    auto* doubler = complete->AddComponent<game::Rewardevideomultiply>();
    doubler->rewardedwatchpanel = Obj("Watched", complete, false);
    Obj("Part0", doubler->rewardedwatchpanel.get());
    Obj("Part1", doubler->rewardedwatchpanel.get());
    doubler->doublerewardbtn = ButtonObj("Double", complete)->GetComponent<Button>();
    complete->SetActive(true);
    Frame();
    EXPECT_FALSE(doubler->doublerewardbtn->interactable) << "no video ready yet";
    Run(kSdkSettled);
    // The panel is closed and reopened after the SDK has settled, so what is tested is the
    // button's state on opening, not a change while it is open.
    complete->SetActive(false);
    complete->SetActive(true);
    EXPECT_TRUE(doubler->doublerewardbtn->interactable);

    // Another component's video: both pay.
    bridge->ShowRewardedVideo();
    Frame();
    WatchToTheEnd();
    // Starts from 0: the bridge's panel pays 200 and the doubler 600 for the same video.
    EXPECT_EQ(Golds(), 800);
    EXPECT_TRUE(Shown(doubler->rewardedwatchpanel));
    doubler->closePanel();
    EXPECT_FALSE(Shown(doubler->rewardedwatchpanel));

    Destroy(complete);
    Frame();
    Run(kSdkSettled);
    bridge->ShowRewardedVideo();
    Frame();
    WatchToTheEnd();
    // 800 + 200 from the bridge's panel alone; a doubler still listening would bring it to 1600.
    EXPECT_EQ(Golds(), 1000) << "a removed button pays nothing more";
}

TEST_F(Rewards, EveryDayOfTheCyclePaysItsReward) {
    // Indexed by day, so entry 0 is a filler. Days 7 and 14 pay no coins; their rewards are the
    // unlocks checked below.
    const int coins[] = {0, 200, 300, 400, 500, 600, 750, 0, 900, 1100, 1300, 1500, 1750, 2000, 0};
    // The second pass leaves the menu panels out, to show that rewards are saved without any panel
    // there to update.
    for (bool withPanels : {true, false}) {
        SCOPED_TRACE(withPanels ? "in the menu" : "in a scene without the panels");
        for (int day = 1; day <= 14; ++day) {
            SCOPED_TRACE("day " + std::to_string(day));
            // Each day starts from empty saves. Otherwise day 1's 200 coins would still be there
            // on day 2 and its 300 would read as 500.
            Prefs::DeleteAll();
            LoadStub("MainMenu");
            if (withPanels) BuildMenu();
            auto* hooks = Obj("DailyRewards")->AddComponent<game::DailyRewardHooks>();
            Frame();
            // Sent by name with the day as its value, and the result of 1 means that exactly one
            // receiver took it.
            EXPECT_TRUE(hooks->gameObject()->SendMessage("Updated_Coins", Value{day}) == 1);
            EXPECT_EQ(Golds(), coins[day]);
            if (withPanels && coins[day] > 0) EXPECT_EQ(robots->Coin[0]->text, " " + std::to_string(coins[day]));
            EXPECT_EQ(Prefs::GetInt("v2"), day == 7 || day == 14 ? 1 : 0);
            // One check for two keys: after day 14 both are set and add up to 2, on the other days
            // they add up to 0.
            EXPECT_EQ(Prefs::GetInt("v1") + Prefs::GetInt("v3"), day == 14 ? 2 : 0);
            EXPECT_EQ(Prefs::GetInt("UnlockedLevels"), day == 14 ? 53 : 0);
            if (withPanels && day == 7) EXPECT_EQ(robots->vIndex, 2);
            if (withPanels && day == 14) {
                EXPECT_EQ(robots->vIndex, 3);
                EXPECT_TRUE(levels->levelBtns[49]->GetComponent<Button>()->interactable);
            }
        }
    }
    // The last pass of the loop was day 14, which pays no coins, so the balance is 0 here and must
    // still be 0 after two days outside the range 1 to 14.
    auto* hooks = Obj("Stray")->AddComponent<game::DailyRewardHooks>();
    hooks->Updated_Coins(15);
    hooks->Updated_Coins(0);
    EXPECT_EQ(Golds(), 0);
    EXPECT_TRUE(Logged("no reward for day 15"));
}

TEST_F(Rewards, TheClaimableDayGiftIsPaidOncePerWindow) {
    BuildMenu();
    // A clock moved by hand, so that whole days pass at once and the result does not depend on the
    // real time.
    auto clock = std::make_shared<ManualRewardClock>(1'700'000'000);
    // Kept inactive until the clock, the target and the operation are set, so that the kit does
    // not start on the real clock or without a receiver.
    GameObject* kitObject = Obj("DailyRewardsKit", nullptr, false);
    auto* kit = kitObject->AddComponent<DailyRewards>();
    kit->SetClock(clock);
    kit->rewardTarget = Obj("Hooks");
    kit->rewardTarget->AddComponent<game::DailyRewardHooks>();
    kit->claimableOperation = "ClaimableDay";
    kitObject->SetActive(true);
    Frame();
    kit->Claim();  // day 1: 200 coins
    EXPECT_EQ(Golds(), 200);

    // More than a day after the first claim, so day 2 is open. Refreshing twice, resuming and
    // opening the panel could each announce it again; 200 + 2 = 202 shows that the gift was paid
    // once.
    clock->AdvanceHours(25);
    kit->Refresh();
    kit->Refresh();
    kit->OnApplicationPause(false);
    kit->OpenPanel();
    EXPECT_EQ(Golds(), 202) << "day 2 is claimable: 2 coins, once";
    kit->Claim();  // day 2: 300 coins
    EXPECT_EQ(Golds(), 502);
    clock->AdvanceHours(24.5);
    kit->Refresh();
    kit->Refresh();
    // The gift equals the number of the day: 502 + 3 for day 3, again once for two refreshes.
    EXPECT_EQ(Golds(), 505) << "the next window pays its gift again";
    EXPECT_EQ(robots->Coin[0]->text, " 505");
}

TEST_F(Rewards, TheDailyRewardWindowLowersTheMusicAndGivesBackItsVolume) {
    GameObject* music = Obj("MenuMusic");
    auto* source = music->AddComponent<AudioSource>();
    // Not the full volume, so that giving back a fixed 1.0 in place of the remembered value would
    // fail the test.
    source->volume = 0.7f;
    GameObject* mainCanvas = Obj("MainCanvas");
    GameObject* window = Obj("RewardCanvas", nullptr, false);
    auto* claim = window->AddComponent<game::RewardClaimCanvas>();
    claim->hidecanvas = {mainCanvas};
    claim->mainmenuBG = source;

    window->SetActive(true);
    EXPECT_FLOAT_EQ(source->volume, 0.15f);
    EXPECT_FALSE(mainCanvas->activeSelf());
    window->SetActive(false);
    EXPECT_FLOAT_EQ(source->volume, 0.7f);
    EXPECT_TRUE(mainCanvas->activeSelf());
}

TEST_F(Rewards, TheRatingPromptComesAfterTheThirdSixthAndTenthLevelUntilRated) {
    GameObject* rig = Obj("GameManager", nullptr, false);
    // The manager's object is never switched on; the test makes it the instance by hand and sets
    // the level number on it directly.
    auto* gm = rig->AddComponent<game::GameManager>();
    game::GameManager::instance = gm;

    GameObject* panel = Obj("LevelComplete", nullptr, false);
    auto* complete = panel->AddComponent<game::oneneblecomplete>();
    complete->nativead = {Obj("Native", panel)};
    GameObject* dialog = Obj("RateUs", panel, false);
    complete->rateus = dialog;
    auto* rate = dialog->AddComponent<game::RateUsHelper>();
    rate->_nativead = complete->nativead[0];
    rate->infoText = Obj("Info", dialog)->AddComponent<Text>();
    for (int i = 0; i < 5; ++i) rate->startButtons.push_back(ButtonObj("Star" + std::to_string(i), dialog)->GetComponent<Button>());
    // Lives until the end of the test, which keeps it valid for the star images that are given it
    // as their sprite.
    Texture goldStar("GoldStar", std::filesystem::path{});
    rate->rateUsGoldStarts = &goldStar;

    // Finishes a level and reports whether the prompt came up. Switching the panel off and on
    // starts its delay afresh; the dialogue must be closed at 0.9 s and may be open at 1.1 s.
    auto openAfter = [&](int levelIndex) {
        gm->levelNo = levelIndex;
        panel->SetActive(false);
        panel->SetActive(true);
        Run(0.9f);
        EXPECT_FALSE(dialog->activeSelf()) << "not before a second has passed";
        Run(0.2f);
        return dialog->activeSelf();
    };
    // Level indexes count from 0, so the third, sixth and tenth levels are 2, 5 and 9. The values
    // here lie around those, to catch an index that is off by one.
    for (int level : {0, 1, 3, 4, 6, 8, 10}) EXPECT_FALSE(openAfter(level)) << "level index " << level;
    ASSERT_TRUE(openAfter(2));
    // The native ad makes way while the dialogue is up.
    EXPECT_FALSE(complete->nativead[0]->activeSelf());

    // One to three stars close the dialogue and leave it to come back.
    rate->RateUs(3);
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_EQ(rate->infoText->text, "Thank You For Your Co-Operation");
    // Three stars turn the buttons 0, 1 and 2 gold and leave 3 and 4 without a sprite.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(rate->startButtons[static_cast<std::size_t>(i)]->GetComponent<Image>()->sprite.get() != nullptr, i < 3);
    EXPECT_FALSE(Prefs::HasKey("rateus"));
    EXPECT_TRUE(Url::recorded().empty());
    ASSERT_TRUE(openAfter(5));

    // Four stars with a store that will not open: asked again next time.
    Url::SetOpener([](const std::string&) { return false; });
    rate->RateUs(4);
    EXPECT_FALSE(Prefs::HasKey("rateus"));
    Url::UseRecorder();
    ASSERT_TRUE(openAfter(9));
    rate->RateUs(5);
    EXPECT_EQ(Prefs::GetInt("rateus"), 1);
    // One address in the record: the three-star rating asked for none, and the refused one went to
    // the failing opener.
    ASSERT_EQ(Url::recorded().size(), 1u);
    EXPECT_EQ(Url::recorded()[0], "https://play.example/store/apps/details?id=mecha");

    // Index 2 brought the prompt up earlier, so now it is the saved rating that holds it back, and
    // the native ad stays visible in its place.
    EXPECT_FALSE(openAfter(2)) << "once rated, never again";
    EXPECT_TRUE(complete->nativead[0]->activeSelf());

    // The argument is the index of the last star to fill, one less than the rating.
    rate->FillStart(-1);  // RateUs(0): no star
    EXPECT_TRUE(Logged("-1"));
}

}  // namespace
