/*
 * Drives AdsManager from start-up to removal and checks which of three things a request leads to:
 * a network interstitial, a house ad or nothing. The device gate, the network state, the placement
 * and the SDK's readiness decide between them, and the tests vary these through Settings
 * overrides. Overrides and saved values are set before the step that reads them, and Load is used
 * in place of LoadAndSettle where a test has to act before the manager has started. Loads and
 * events of the SDK need frames, so the tests run the engine before they look for them.
 */
#include <map>
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "common/SavedKeys.h"
#include "platform/ui/Button.h"

namespace adstest {
namespace {

// The last log line's text.
std::string LastLine(Engine& engine) { return engine.log().Lines().back().text; }

// ---- The device gate ---------------------------------------------------------

struct GateCase {
    // Becomes the test's name suffix, so it has to be unique in the list and made of letters,
    // digits or underscores.
    const char* name;
    const char* os;
    int memoryMB;
    int apiLevel;
    bool canCallAds;
};

// Each case replaces the fixture's phone with its own system name and memory size.
class DeviceGate : public AdsTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(DeviceGate, DecidesBetweenNetworkAndHouseAds) {
    const GateCase& c = GetParam();
    // Overridden before the scene is loaded, so that the manager meets this device from its first
    // frame.
    Settings::Override("device.operatingSystem", c.os);
    Settings::Override("device.systemMemoryMB", c.memoryMB);
    LoadAndSettle();
    AdsManager& ads = Manager();
    EXPECT_EQ(ads.GetapiLevel(), c.apiLevel);
    EXPECT_EQ(ads.canCAllAds, c.canCallAds);

    // Online, with an interstitial ready: the gate alone decides what is shown.
    ASSERT_TRUE(sdk->IsInterstitialReady(4));
    ads.ShowInterstitial(AdPlacement::OnSuccess);
    // This check and the next are opposites, so each device gets exactly one kind of ad, never
    // both and never neither.
    EXPECT_EQ(sdk->interstitialPanel() != nullptr, c.canCallAds);
    EXPECT_EQ(HouseAdUp(), !c.canCallAds);
    EXPECT_FALSE(engine.log().Contains("Not initialize")) << "the offline line is for offline devices only";
}

// The cases pin the edges of the gate. API 27 is refused even with 4096 MB, while API 26 passes
// with 1025 MB and fails with 1024, so memory has to be above 1024. A system name with no readable
// number after the dash yields kUnknownApiLevel, which does not block network ads.
INSTANTIATE_TEST_SUITE_P(
    Devices, DeviceGate,
    ::testing::Values(GateCase{"Api27", "Android OS 8.1.0 / API-27 (OPM1.171019.011)", 4096, 27, false},
                      GateCase{"Api26At1025MB", "Android OS 8.0.0 / API-26 (OPR6.170623.013)", 1025, 26, true},
                      GateCase{"Exactly1024MB", "Android OS 8.0.0 / API-26 (OPR6.170623.013)", 1024, 26, false},
                      GateCase{"LittleMemory", kPhone, 512, 29, false},
                      GateCase{"NoDash", "Android OS 9", 2048, AdsManager::kUnknownApiLevel, true},
                      GateCase{"NoNumberAfterDash", "Android OS 9 / API-xx (PKQ1)", 2048, AdsManager::kUnknownApiLevel, true},
                      GateCase{"Desktop", "Linux 6.1.0 / API-0 (6.1.0-18-amd64 x86_64)", 16000, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Interstitials at each placement ---------------------------------------------

struct PlacementCase {
    AdPlacement placement;
    // Whether the manager handles this placement online; for the others a request neither loads
    // nor shows anything.
    bool served;
};

class InterstitialAt : public AdsTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(InterstitialAt, LoadsWhenNotReadyAndShowsWhenReady) {
    const auto [placement, served] = GetParam();
    // The preload finds no fill, so the SDK starts up with nothing ready.
    Settings::Override("ads.fillRate", 0.0);
    LoadAndSettle();
    // Restored only after the preload has failed; from here on a load that is asked for succeeds,
    // so readiness shows whether one was asked for.
    Settings::Override("ads.fillRate", 1.0);
    ASSERT_TRUE(sdk->isInitialized());
    ASSERT_FALSE(sdk->IsInterstitialReady(static_cast<int>(placement)));

    // Not ready: nothing is shown; a served placement asks for a load.
    Manager().ShowInterstitial(placement);
    Run(kLoadSeconds + 2 * kFrame);
    EXPECT_EQ(sdk->interstitialPanel(), nullptr);
    // For an unserved placement this stays false, which proves that the request did not even start
    // a load.
    EXPECT_EQ(sdk->IsInterstitialReady(static_cast<int>(placement)), served);
    EXPECT_FALSE(Canvas().activeSelf());

    // Ready: a served placement shows it; the others leave it waiting.
    sdk->LoadInterstitial();
    Run(kLoadSeconds + 2 * kFrame);
    ASSERT_TRUE(sdk->IsInterstitialReady(static_cast<int>(placement)));
    Manager().ShowInterstitial(placement);
    EXPECT_EQ(sdk->interstitialPanel() != nullptr, served);
    // Showing uses the interstitial up, so a served placement leaves none ready, while an unserved
    // one leaves it untouched.
    EXPECT_EQ(sdk->IsInterstitialReady(static_cast<int>(placement)), !served);
    // Online on a device that may call ads, an unserved placement does not fall back to the house
    // ad.
    EXPECT_FALSE(Canvas().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Placements, InterstitialAt,
                         ::testing::Values(PlacementCase{AdPlacement::MainMenu, true},
                                           PlacementCase{AdPlacement::SelectionScene, true},
                                           PlacementCase{AdPlacement::FinalScene, false},
                                           PlacementCase{AdPlacement::OnSuccess, true},
                                           PlacementCase{AdPlacement::OnFailure, true},
                                           PlacementCase{AdPlacement::OnPause, true},
                                           PlacementCase{AdPlacement::Default, false}),
                         [](const auto& info) { return game::AdPlacementName(info.param.placement); });

TEST_F(AdsTest, RequestBeforeTheSdkIsUpShowsNothing) {
    Load();
    Manager().ShowInterstitial(AdPlacement::MainMenu);  // created, not yet started
    engine.Step(kFrame);                                // started, the SDK still starting
    ASSERT_TRUE(sdk->isInitializing());
    Manager().ShowInterstitial(AdPlacement::OnPause);
    // Runs well past start-up and preload to show that the early requests were dropped, not queued
    // for later.
    Run(kInitSeconds + kLoadSeconds + 2 * kFrame);
    EXPECT_EQ(sdk->interstitialPanel(), nullptr);
    EXPECT_FALSE(Canvas().activeSelf());
}

TEST_F(AdsTest, OfflineEveryRequestGetsAHouseAdAndTheLogLine) {
    Online(false);
    Load();
    engine.Step(kFrame);
    Manager().ShowInterstitial(AdPlacement::FinalScene);
    EXPECT_TRUE(HouseAdUp());
    // One frame in, the SDK is not up yet and the line says False; the same request after start-up
    // says True below.
    EXPECT_EQ(LastLine(engine), "Not initialize  :FinalScene initCalled: False");

    Run(kInitSeconds + kLoadSeconds);
    ASSERT_TRUE(sdk->isInitialized());
    for (AdPlacement p : {AdPlacement::MainMenu, AdPlacement::SelectionScene, AdPlacement::FinalScene,
                          AdPlacement::OnSuccess, AdPlacement::OnFailure, AdPlacement::OnPause, AdPlacement::Default}) {
        // Takes the previous house ad down first, so that each pass proves its own request brought
        // one up.
        Manager().CloseLocalAds();
        Manager().ShowInterstitial(p);
        EXPECT_TRUE(HouseAdUp()) << game::AdPlacementName(p);
        EXPECT_EQ(LastLine(engine), "Not initialize  :" + game::AdPlacementName(p) + " initCalled: True");
    }
    // A value without a name is logged as its number.
    Manager().ShowInterstitial(static_cast<AdPlacement>(9));
    EXPECT_EQ(LastLine(engine), "Not initialize  :9 initCalled: True");
    EXPECT_EQ(sdk->interstitialPanel(), nullptr);
}

// ---- The house ad -------------------------------------------------------------------

TEST_F(AdsTest, HouseAdDrawsOneEntryButNeverTheLastAndOpensItsStorePage) {
    const std::map<std::string, std::string> pages = {
        {"TankRush", "https://play.google.com/store/apps/details?id=com.brassgearstudio.tankrush"},
        {"SkyRaiders", "https://play.google.com/store/apps/details?id=com.brassgearstudio.skyraiders"}};
    Online(false);
    LoadAndSettle();
    EXPECT_EQ(Manager().localAdsCanvas, &Canvas()) << "the first child serves when the scene names none";

    // Counts how often each entry was up. If the draw is even between the first two, 200 draws
    // miss one of them about once in 2^199 runs, so the checks for more than zero do not fail by
    // chance.
    std::vector<int> drawn(EntryCount(), 0);
    for (int i = 0; i < 200; ++i) {
        Manager().ShowInterstitial(AdPlacement::OnFailure);
        ASSERT_TRUE(HouseAdUp()) << "draw " << i << " leaves exactly one entry up";
        for (int e = 0; e < EntryCount(); ++e) drawn[e] += Entry(e).activeSelf() ? 1 : 0;
    }
    EXPECT_GT(drawn[0], 0);
    EXPECT_GT(drawn[1], 0);
    // With three entries the draw covers indexes 0 and 1; the last is left out.
    EXPECT_EQ(drawn[2], 0);

    // The entry's button opens its game's page through the URL opener.
    GameObject* shown = Entry(0).activeSelf() ? &Entry(0) : &Entry(1);
    shown->GetComponent<Button>()->Press();
    ASSERT_EQ(Url::recorded().size(), 1u);
    EXPECT_EQ(Url::recorded().back(), pages.at(shown->name));

    // The close button takes the whole house ad down.
    At("/Ads/LocalAds/Close").GetComponent<Button>()->Press();
    EXPECT_FALSE(Canvas().activeSelf());
    EXPECT_EQ(VisibleEntries(), 0);

    // With two entries only the first is ever drawn; with none, nothing breaks.
    engine.DestroyImmediate(&Entry(2));
    for (int i = 0; i < 20; ++i) {
        Manager().DisplayLocalAds();
        ASSERT_TRUE(Entry(0).activeSelf());
        ASSERT_EQ(VisibleEntries(), 1);
    }
    engine.DestroyImmediate(&Entry(1));
    engine.DestroyImmediate(&Entry(0));
    Manager().DisplayLocalAds();
    // Even with no entry to draw, the canvas comes up together with its close button, so it can
    // still be dismissed.
    EXPECT_TRUE(Canvas().activeSelf());
    EXPECT_TRUE(At("/Ads/LocalAds/Close").activeSelf());
}

// ---- Start-up and reloading ----------------------------------------------------------

struct ConsentCase {
    const char* name;
    int isFirstTime;  // -1: never written
    bool consent;
};

class StartUp : public AdsTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(StartUp, StartsTheSdkWithTheConsentAnswerAndPreloads) {
    // Written before the load, since the answer is read as the SDK is started. For -1 the key
    // stays absent, which has to count as no consent, just like 0 and 2; only 1 is a yes.
    if (GetParam().isFirstTime >= 0) Prefs::SetInt(game::keys::IsFirstTime, GetParam().isFirstTime);
    LoadAndSettle();
    ASSERT_TRUE(sdk->isInitialized());
    EXPECT_EQ(sdk->userSignature(), "test-signature");
    EXPECT_EQ(sdk->userConsent(), GetParam().consent);
    EXPECT_EQ(sdk->targetPlatform(), AdsTargetPlatform::GooglePlay);
    EXPECT_TRUE(sdk->IsInterstitialReady());
    EXPECT_TRUE(sdk->IsRewardedVideoReady());
}

INSTANTIATE_TEST_SUITE_P(Consent, StartUp,
                         ::testing::Values(ConsentCase{"NeverAsked", -1, false}, ConsentCase{"Yes", 1, true},
                                           ConsentCase{"Zero", 0, false}, ConsentCase{"Other", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, SignatureAndDevelopmentModeComeFromTheSettingsWhenTheSceneHasNone) {
    Settings::Override("ads.userSignature", "from-settings");
    Settings::Override("ads.devMode", true);
    Load();
    // Cleared between the load and the first step: the objects exist by then but have not started,
    // so the manager finds both values empty when it starts the SDK.
    Manager().userSignature.clear();
    Manager().devMode = false;
    engine.Step(kFrame);
    EXPECT_EQ(sdk->userSignature(), "from-settings");
    EXPECT_TRUE(sdk->devMode());
}

TEST_F(AdsTest, NextInterstitialIsRequestedAfterOneIsShownOrFailsToShow) {
    LoadAndSettle();
    Manager().ShowInterstitial(AdPlacement::OnSuccess);
    ASSERT_NE(sdk->interstitialPanel(), nullptr);
    // The shown event reaches the manager in the next frame, so the log line is looked for after a
    // step.
    engine.Step(kFrame);
    EXPECT_EQ(engine.log().Count(" onInterstitialAdShown"), 1u);
    Run(kLoadSeconds + 2 * kFrame);
    EXPECT_TRUE(sdk->IsInterstitialReady()) << "the next one loads while the first is up";
    sdk->CloseInterstitial();

    // Used up, and the SDK asked to show with nothing loaded: it fails, and the
    // failure asks for the next one.
    Manager().ShowInterstitial(AdPlacement::OnSuccess);
    // Set after the second show and before any frame, so that the reload this show asks for finds
    // no fill and leaves nothing ready.
    Settings::Override("ads.fillRate", 0.0);
    Run(kLoadSeconds + 2 * kFrame);
    sdk->CloseInterstitial();
    ASSERT_FALSE(sdk->IsInterstitialReady());
    Settings::Override("ads.fillRate", 1.0);
    // Goes to the SDK directly with nothing loaded, to raise its failure event. The interstitial
    // that is ready afterwards can only come from the manager's answer to it.
    sdk->ShowInterstitial(5);
    Run(kLoadSeconds + 2 * kFrame);
    EXPECT_TRUE(sdk->IsInterstitialReady());
    EXPECT_EQ(sdk->interstitialPanel(), nullptr);
}

TEST_F(AdsTest, LastCreatedIsTheInstanceAndARemovedOneLetsGoOfTheSdk) {
    LoadAndSettle();
    EXPECT_EQ(AdsManager::Instance, &Manager());
    // Copying the object makes the copy's manager the instance at once, before a frame has run.
    GameObject* copy = engine.Instantiate(At("/Ads"));
    AdsManager* second = copy->GetComponent<AdsManager>();
    EXPECT_EQ(AdsManager::Instance, second);
    // Lets the copy start, so that both managers have had their start before the scene is cleared.
    engine.Step(kFrame);
    second->RegisterNativeAd();

    engine.ClearScene();
    EXPECT_FALSE(AdsManager::Instance);
    // Zero on each event means that both managers removed their listeners. One left behind would
    // have the SDK call into a destroyed object.
    EXPECT_EQ(sdk->interstitialShown.listenerCount(), 0u);
    EXPECT_EQ(sdk->interstitialFailedToShow.listenerCount(), 0u);
    EXPECT_EQ(sdk->interstitialLoaded.listenerCount(), 0u);
    EXPECT_EQ(sdk->nativeAdShown.listenerCount(), 0u);
}

}  // namespace
}  // namespace adstest
