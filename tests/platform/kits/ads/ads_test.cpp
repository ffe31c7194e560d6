/*
 * Drives an ad SDK inside a real engine, with simulated ads configured through Settings, and
 * checks both what appears on screen and which events come out. Each test starts the SDK, requests
 * or shows an ad, then advances simulated time in fixed frames so that latencies, countdowns and
 * queued events play out. Calls change the ad's state at once, while their events arrive on a
 * later frame, so tests step the engine before reading the event list. The settings overrides and
 * the URL opener are process-wide, so the fixture sets them before each test and clears them
 * afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/kits/Settings.h"
#include "platform/kits/Url.h"
#include "platform/kits/ads/AdsSdk.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using namespace platform;
using json = Settings::json;

// Waits in these tests run slightly past a latency, for example 0.6 s for a 0.5 s start-up, which
// leaves two spare frames of this length for rounding in the summed time.
constexpr float kFrame = 0.05f;

// An engine with the SDK, a steady simulated network and short latencies;
// every event the SDK raises is written to `events` as one line.
class AdsTest : public ::testing::Test {
protected:
    Engine engine{EngineConfig{.echoLog = false}};
    EventSystem& input = engine.System<EventSystem>();
    AdsSdk& ads = engine.System<AdsSdk>();
    std::vector<std::string> events;
    std::vector<std::string> opened;

    // Members are built before this runs, so `ads` already exists when the overrides are set. That
    // works because the settings take effect when the SDK uses them; some tests change them again
    // later for the same reason.
    void SetUp() override {
        input.readDevices = false;
        Settings::ResetOverrides();
        Settings::Override("device.internetReachability", "ReachableViaLocalAreaNetwork");
        Settings::Override("ads.available", true);
        // A fill rate of 1.0 makes each load succeed, so tests that are not about filling do not
        // depend on random draws.
        Settings::Override("ads.fillRate", 1.0);
        Settings::Override("ads.initSeconds", 0.5);
        Settings::Override("ads.loadSeconds", 1.0);
        Settings::Override("ads.rewardedSeconds", 3.0);
        // With a single creative in the list, the title and link an ad shows are known in advance.
        Settings::Override("ads.creatives", json::parse(R"([{"title": "Tank Rush", "color": [1, 0, 0],
                                                             "url": "https://store.example/tankrush"}])"));
        Url::SetOpener([this](const std::string& a) {
            opened.push_back(a);
            return true;
        });
        // Builds a handler that records its label and the placement, so "shown" with placement 2
        // becomes "shown 2". The inner parentheses matter: they make a std::string first, as `name
        // + " "` would try to add two pointers. Keeping only the pointer `name` works because the
        // labels are string literals, which outlive the handlers.
        auto with = [this](const char* name) { return [this, name](int p) { events.push_back(name + (" " + std::to_string(p))); }; };
        auto withReason = [this](const char* name) {
            return [this, name](int p, std::string why) { events.push_back(name + (" " + std::to_string(p)) + ": " + why); };
        };
        ads.initializedEvent.Subscribe([this] { events.push_back("initialized"); });
        ads.interstitialLoaded.Subscribe(with("loaded"));
        ads.interstitialFailedToLoad.Subscribe(withReason("load failed"));
        ads.interstitialShown.Subscribe(with("shown"));
        ads.interstitialFailedToShow.Subscribe(withReason("show failed"));
        ads.interstitialClosed.Subscribe(with("closed"));
        ads.rewardedVideoLoaded.Subscribe(with("video loaded"));
        ads.rewardedVideoShown.Subscribe(with("video shown"));
        ads.rewardedVideoFailedToShow.Subscribe(withReason("video show failed"));
        ads.rewardedVideoCompleted.Subscribe(with("video completed"));
        // The flag separates a video watched to its end from one closed before that, so a single
        // event tells whether a reward is due.
        ads.rewardedVideoClosed.Subscribe([this](int p, bool done) {
            events.push_back("video closed " + std::to_string(p) + (done ? " rewarded" : " early"));
        });
        ads.nativeAdShown.Subscribe(with("native shown"));
        ads.nativeAdFailedToShow.Subscribe(withReason("native failed"));
        ads.bannerShown.Subscribe(with("banner shown"));
    }
    void TearDown() override {
        Settings::ResetOverrides();
        // The opener captured `this`, so it has to be dropped before the fixture is destroyed, or
        // a later click would write into a dead object.
        Url::SetOpener(nullptr);
    }

    void Run(float seconds) { engine.RunSeconds(seconds, kFrame); }
    // Brings the SDK past its 0.5 s start-up. This leaves "initialized" in `events`, so a test
    // either expects it first or discards it with Take().
    void Start() {
        ads.Init("test-signature", false, true, AdsTargetPlatform::GooglePlay);
        Run(0.6f);
    }
    // Hands over the recorded lines and leaves the list empty, so each check covers only what
    // happened since the previous one.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
    // Gives the point to tap on an object. The object must have a RectTransform, since the result
    // of the lookup is used unchecked.
    static Vector2 Center(GameObject* go) { return go->GetComponent<RectTransform>()->ScreenRect().center(); }
};

TEST_F(AdsTest, InterstitialLoadsShowsAndClosesByItsButton) {
    ads.Init("test-signature", true, true, AdsTargetPlatform::GooglePlay);
    ads.LoadInterstitial();  // waits for the start-up, then takes its own latency
    Run(1.0f);
    // The load begins after the 0.5 s start-up and takes 1.0 s more, so it is due at 1.5 s: not
    // ready here at 1.0 s, ready at 1.6 s below.
    EXPECT_FALSE(ads.IsInterstitialReady(2));
    Run(0.6f);
    ASSERT_TRUE(ads.IsInterstitialReady(2));
    // The load was made without a placement and reports 0, yet the ad is ready for placement 2: a
    // loaded interstitial is not tied to the placement that asked for it.
    EXPECT_EQ(Take(), (std::vector<std::string>{"initialized", "loaded 0"}));

    ads.ShowInterstitial(2);
    GameObject* panel = ads.interstitialPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(events.empty()) << "events go out in the frame loop, not from the call";
    // Showing uses up the loaded ad at once, before its event has gone out.
    EXPECT_FALSE(ads.IsInterstitialReady(2));
    engine.Step(kFrame);
    EXPECT_EQ(Take(), std::vector<std::string>{"shown 2"});

    // A canvas above the game whose picture covers the screen and takes every press.
    ASSERT_NE(panel->GetComponent<Canvas>(), nullptr);
    EXPECT_EQ(panel->GetComponent<Canvas>()->sortingOrder, AdsSdk::kFullScreenSortingOrder);
    GameObject* backdrop = panel->transform().Find("Backdrop")->gameObject();
    ASSERT_NE(backdrop->GetComponent<Image>(), nullptr);
    EXPECT_EQ(backdrop->GetComponent<RectTransform>()->ScreenRect(), (Rect{0, 0, 1280, 720}));
    GameObject* creative = panel->transform().Find("Creative")->gameObject();
    EXPECT_EQ(creative->transform().Find("Title")->gameObject()->GetComponent<Text>()->text, "Test Ad: Tank Rush");

    // A click on the picture opens the advertised game's page; the ad stays.
    input.Tap(Center(creative));
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/tankrush"});
    EXPECT_EQ(ads.interstitialPanel(), panel);

    // The raw pointer cannot tell whether its object still exists, while the Ref turns false once
    // the object is destroyed. The SDK forgets the panel during the tap; the object itself is
    // checked after the next frame.
    Ref<GameObject> held = panel;
    GameObject* close = panel->transform().Find("Close")->gameObject();
    ASSERT_NE(close->GetComponent<Button>(), nullptr);
    input.Tap(Center(close));
    EXPECT_EQ(ads.interstitialPanel(), nullptr);
    EXPECT_FALSE(ads.isShowingFullScreenAd());
    engine.Step(kFrame);
    EXPECT_FALSE(held) << "closing removes the panel";
    EXPECT_EQ(Take(), std::vector<std::string>{"closed 2"});
}

// One reason for an ad not to arrive: the setting to change and the failure text it must produce.
// `value` is json so that one table can hold a number, a boolean and a string.
struct MissingCase {
    const char* name;
    const char* key;
    json value;
    const char* reason;
};

class MissingInterstitial : public AdsTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingInterstitial, FailsToLoadAndThenToShow) {
    // Replaces the value SetUp chose for this one key; the other settings stay favourable, so the
    // reported reason can come only from this change.
    Settings::Override(GetParam().key, GetParam().value);
    Start();
    Take();
    ads.LoadInterstitial(4);
    Run(1.1f);
    EXPECT_FALSE(ads.IsInterstitialReady(4));
    // The failed load leaves nothing to show, so this call fails too, with its own reason and not
    // the load's.
    ads.ShowInterstitial(4);
    EXPECT_EQ(ads.interstitialPanel(), nullptr);
    engine.Step(kFrame);
    EXPECT_EQ(Take(), (std::vector<std::string>{std::string("load failed 4: ") + GetParam().reason,
                                                "show failed 4: no interstitial is loaded"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, MissingInterstitial,
                         ::testing::Values(MissingCase{"NoFill", "ads.fillRate", 0.0, "no fill"},
                                           MissingCase{"Unavailable", "ads.available", false, "no ads are available"},
                                           MissingCase{"Offline", "device.internetReachability", "NotReachable", "no network"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Requests made before Init are refused, unlike those made after Init but during the start-up,
// which wait. The refusals are queued like other events and come out in call order.
TEST_F(AdsTest, NothingIsServedBeforeTheSdkStartsOrWithoutASignature) {
    ads.ShowInterstitial(1);
    ads.ShowRewardedVideo(0);
    ads.LoadInterstitial(1);
    engine.Step(kFrame);
    EXPECT_EQ(Take(), (std::vector<std::string>{"show failed 1: the SDK is not initialised",
                                                "video show failed 0: the SDK is not initialised",
                                                "load failed 1: the SDK is not initialised"}));
    ads.Init("", false, true, AdsTargetPlatform::GooglePlay);
    // Twice the start-up time, so a false result below cannot just mean that the SDK is still
    // starting.
    Run(1.0f);
    EXPECT_FALSE(ads.isInitialized());
    EXPECT_TRUE(engine.log().Contains("user signature"));
}

TEST_F(AdsTest, FillDrawsRepeatForTheSameSeed) {
    Settings::Override("ads.fillRate", 0.5);
    // With no latency a load is settled by the next frame, so each pass of the loop yields one
    // draw.
    Settings::Override("ads.loadSeconds", 0.0);
    auto outcomes = [](Engine& e) {
        AdsSdk& sdk = e.System<AdsSdk>();
        sdk.Init("sig", false, true, AdsTargetPlatform::GooglePlay);
        e.RunSeconds(0.6f, kFrame);
        std::string out;
        for (int i = 0; i < 24; ++i) {
            sdk.LoadInterstitial();
            e.Step(kFrame);
            out += sdk.IsInterstitialReady() ? 'F' : '-';
            // Empties the slot after a fill, so the next 'F' can come only from a new draw and not
            // from an ad left over.
            if (sdk.IsInterstitialReady()) {
                sdk.ShowInterstitial(1);
                sdk.CloseInterstitial();
            }
        }
        return out;
    };
    std::string first, second;
    {
        Engine a{EngineConfig{.seed = 42, .echoLog = false}};
        first = outcomes(a);
    }
    {
        Engine b{EngineConfig{.seed = 42, .echoLog = false}};
        second = outcomes(b);
    }
    EXPECT_EQ(first, second);
    // Both letters must occur, otherwise two runs that filled every time, or never, would count as
    // equal without testing the draws. The fixed seed keeps this from failing by chance.
    EXPECT_NE(first.find('F'), std::string::npos) << first;
    EXPECT_NE(first.find('-'), std::string::npos) << first;
}

TEST_F(AdsTest, RewardedVideoCompletesAfterItsCountdown) {
    Start();
    ads.LoadRewardedVideo();
    Run(1.1f);
    ASSERT_TRUE(ads.IsRewardedVideoReady());
    ads.ShowRewardedVideo(0);
    ads.ShowInterstitial(1);  // one full-screen ad at a time
    Run(2.5f);
    EXPECT_GT(ads.rewardedSecondsLeft(), 0.0f);
    Text* countdown = ads.rewardedPanel()->transform().Find("Countdown")->gameObject()->GetComponent<Text>();
    // About 0.5 s of the 3.0 s is left, and the text shows it as a whole second.
    EXPECT_EQ(countdown->text, "Reward in 1 s");
    Run(0.6f);
    // By now 3.1 s have passed, so an exact 0 shows that the countdown stops there instead of
    // going negative.
    EXPECT_EQ(ads.rewardedSecondsLeft(), 0.0f);
    ASSERT_NE(ads.rewardedPanel(), nullptr) << "the player closes it";
    input.Tap(Center(ads.rewardedPanel()->transform().Find("Close")->gameObject()));
    engine.Step(kFrame);
    EXPECT_EQ(Take(), (std::vector<std::string>{"initialized", "video loaded 0", "video shown 0",
                                                "show failed 1: another ad is on screen", "video completed 0",
                                                "video closed 0 rewarded"}));
}

TEST_F(AdsTest, RewardedVideoClosedEarlyPaysNothing) {
    Start();
    ads.LoadRewardedVideo();
    Run(1.1f);
    Take();
    engine.time().timeScale = 0;  // the game is paused: the video still counts down
    ads.ShowRewardedVideo(0);
    Run(1.0f);
    // 3.0 s less 1.0 s, with two frames of tolerance.
    EXPECT_NEAR(ads.rewardedSecondsLeft(), 2.0f, 0.1f);
    ads.rewardedPanel()->transform().Find("Close")->gameObject()->GetComponent<Button>()->Press();
    // Runs well past the 2 s that were left, so a countdown still alive after closing would show
    // up as a "video completed" line.
    Run(5.0f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"video shown 0", "video closed 0 early"}));
    EXPECT_FALSE(ads.IsRewardedVideoReady()) << "a shown video is used up";
}

TEST_F(AdsTest, BannerShowsAlongTheBottomOnceAndHides) {
    BannerView banner;
    ads.Init("sig", false, true, AdsTargetPlatform::GooglePlay);
    ads.ShowBanner(banner, 1);  // waits for the start-up
    EXPECT_FALSE(banner.isShown());
    Run(0.6f);
    ASSERT_TRUE(banner.isShown());
    GameObject* strip = banner.bannerObject()->transform().Find("Banner")->gameObject();
    // Screen rectangles start at the bottom left, so y = 0 with a height of 90 is a strip along
    // the lower edge, as wide as the screen.
    EXPECT_EQ(strip->GetComponent<RectTransform>()->ScreenRect(), (Rect{0, 0, 1280, 90}));
    GameObject* shown = banner.bannerObject();
    ads.ShowBanner(banner, 1);
    EXPECT_EQ(banner.bannerObject(), shown) << "a second request keeps the one banner";

    ads.HideBanner(banner);
    EXPECT_FALSE(banner.isShown());
    engine.Step(kFrame);
    EXPECT_EQ(engine.Find("Banner Ad"), nullptr);
    // The repeated request raised no second "banner shown", so listeners count one banner once.
    EXPECT_EQ(Take(), (std::vector<std::string>{"initialized", "banner shown 1"}));

    // Availability is looked at again on a request after the start-up. The refusal is found in the
    // log without stepping a frame.
    Settings::Override("ads.available", false);
    ads.ShowBanner(banner, 1);
    EXPECT_FALSE(banner.isShown());
    EXPECT_TRUE(engine.log().Contains("no banner at placement 1"));
}

TEST_F(AdsTest, NativeAndIconAdsFillTheirSlot) {
    GameObject* canvas = engine.CreateGameObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* slot = engine.CreateGameObject("Slot");
    slot->transform().SetParent(&canvas->transform(), false);
    auto* r = slot->AddComponent<RectTransform>();
    r->anchoredPosition = {100, -50};
    r->sizeDelta = {300, 200};

    ads.ShowNativeAd(slot, 27);  // before the start-up: refused
    Start();
    ads.ShowNativeAd(slot, 27);
    GameObject* native = ads.NativeAdIn(slot);
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->transform().parent(), &slot->transform());
    // Compared with the slot's own rectangle, so the ad must follow the slot's position as well as
    // its size.
    EXPECT_EQ(native->GetComponent<RectTransform>()->ScreenRect(), r->ScreenRect());
    EXPECT_EQ(native->transform().Find("Title")->gameObject()->GetComponent<Text>()->text, "Tank Rush");
    engine.Step(kFrame);
    // The refusal was queued before Init, so it comes out ahead of "initialized".
    EXPECT_EQ(Take(), (std::vector<std::string>{"native failed 27: the SDK is not initialised", "initialized",
                                                "native shown 27"}));
    ads.HideNativeAd();
    EXPECT_EQ(ads.NativeAdIn(slot), nullptr);

    // An icon that pulses once, then rests.
    ads.ShowIconAd(slot, IconAnimationType::Pulse, false, 27);
    GameObject* icon = ads.IconAdIn(slot);
    ASSERT_NE(icon, nullptr);
    Run(0.25f);
    EXPECT_GT(icon->transform().localScale().x, 1.05f);
    Run(1.0f);
    // Exactly 1, not roughly: a finished pulse must restore the scale and leave no remainder from
    // its last frame.
    EXPECT_EQ(icon->transform().localScale(), Vector3(1));
    ads.DestroyIconAd(slot);
    EXPECT_EQ(ads.IconAdIn(slot), nullptr);
    // The lookups return null at once, but the slot's children are counted after a frame, when
    // both the native ad and the icon are gone.
    engine.Step(kFrame);
    EXPECT_EQ(slot->transform().childCount(), 0);
}

}  // namespace
