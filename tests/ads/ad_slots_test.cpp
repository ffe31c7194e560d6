/*
 * Checks that ads live and die with the objects that hold them, using the simulated SDK of the
 * fixture. The slot tests switch a slot object on and off, or destroy it, and ask the SDK which ad
 * sits in it. The others cover the manager's native-ad hook, a bad placement name in scene data,
 * and a banner carried from one scene into the next. Time moves only when a test runs the engine,
 * so each result that needs frames is preceded by a run.
 */
#include <fstream>
#include <string>

#include "AdsFixture.h"
#include "ads/IconAdSlot.h"
#include "ads/NativeAdSlot.h"
#include "platform/ui/RectTransform.h"

namespace adstest {
namespace {

// ---- The native-ad hook ----------------------------------------------------------

TEST_F(AdsTest, RegisteredNativeHookHidesEveryNativeAdTheSdkShows) {
    LoadAndSettle();
    GameObject& slot = At("/NativeSlot");
    EXPECT_EQ(slot.GetComponent<game::NativeAdSlot>()->placement, AdPlacement::OnSuccess);

    // Before the hook a native ad stays where its slot put it.
    slot.SetActive(true);
    // Two frames give a hook time to act if one were registered; the ad still being there shows
    // that none is.
    Run(2 * kFrame);
    ASSERT_NE(sdk->NativeAdIn(&slot), nullptr);
    EXPECT_EQ(engine.log().Count("NativeAddLoadedd Event"), 0u);

    // Called on its own, the hook only writes its line.
    Manager().UnregisterNativeAd();
    EXPECT_EQ(engine.log().Count("NativeAddLoadedd Event"), 1u);
    EXPECT_NE(sdk->NativeAdIn(&slot), nullptr);

    // Registered (twice, as a restart and a menu return would): each native ad
    // shown from now on is hidden again, once.
    Manager().RegisterNativeAd();
    // The second registration must not add a second listener. The final count of 2 proves it: one
    // line from the direct call above and one from the single hidden ad, where a doubled listener
    // would make it 3.
    Manager().RegisterNativeAd();
    EXPECT_TRUE(Manager().isNativeAdsCalled);
    slot.SetActive(false);
    slot.SetActive(true);
    // The ad is there as soon as the slot is switched on. The hook takes it away during the frames
    // that follow, so this check has to come before the run.
    ASSERT_NE(sdk->NativeAdIn(&slot), nullptr);
    Run(2 * kFrame);
    EXPECT_EQ(sdk->NativeAdIn(&slot), nullptr);
    EXPECT_EQ(engine.log().Count("NativeAddLoadedd Event"), 2u);
}

// ---- Slots ----------------------------------------------------------------------------

TEST_F(AdsTest, IconSlotShowsItsIconWhileActive) {
    LoadAndSettle();
    GameObject& slot = At("/IconSlot");
    const auto& icon = *slot.GetComponent<game::IconAdSlot>();
    EXPECT_EQ(icon.placement, AdPlacement::MainMenu) << "placements read by name";
    EXPECT_EQ(icon.animationType, IconAnimationType::Pulse);
    EXPECT_TRUE(icon.isAnimationInfinite);

    // The second round shows that a slot fills again after it has been emptied, not just the first
    // time it is switched on.
    for (int round = 0; round < 2; ++round) {
        slot.SetActive(true);
        GameObject* ad = sdk->IconAdIn(&slot);
        ASSERT_NE(ad, nullptr) << "round " << round;
        EXPECT_EQ(ad->transform().parent(), &slot.transform());
        slot.SetActive(false);
        EXPECT_EQ(sdk->IconAdIn(&slot), nullptr);
    }
}

// The menu's icons open with the menu, before the SDK is up: each fills as
// the SDK comes up if it is still on, and one switched off meanwhile stays empty.
TEST_F(AdsTest, AnIconSlotOpenedBeforeTheSdkIsUpFillsWhenItIs) {
    Load();
    GameObject& slot = At("/IconSlot");
    ASSERT_FALSE(sdk->isInitialized());
    slot.SetActive(true);
    EXPECT_EQ(sdk->IconAdIn(&slot), nullptr);
    EXPECT_TRUE(slot.GetComponent<game::IconAdSlot>()->waitingForSdk());
    // A second slot, made in code while the SDK is still down and switched off before it comes up.
    // Switching it off must cancel its wait, or an ad would later appear in an inactive object.
    GameObject* gone = engine.CreateGameObject("Gone");
    gone->AddComponent<RectTransform>();
    auto* goneSlot = gone->AddComponent<game::IconAdSlot>();
    gone->SetActive(false);
    EXPECT_FALSE(goneSlot->waitingForSdk());

    Run(kInitSeconds + kLoadSeconds + 2 * kFrame);
    ASSERT_TRUE(sdk->isInitialized());
    GameObject* ad = sdk->IconAdIn(&slot);
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->transform().parent(), &slot.transform());
    EXPECT_FALSE(slot.GetComponent<game::IconAdSlot>()->waitingForSdk());
    // The cancelled slot is still empty although the SDK has come up and filled the other one.
    EXPECT_EQ(sdk->IconAdIn(gone), nullptr);
    slot.SetActive(false);
    EXPECT_EQ(sdk->IconAdIn(&slot), nullptr);
}

TEST_F(AdsTest, NativeSlotShowsItsAdWhileActive) {
    LoadAndSettle();
    GameObject& slot = At("/NativeSlot");
    slot.SetActive(true);
    // No frame is run in between: with the SDK up, the ad appears within the call that activates
    // the slot.
    GameObject* ad = sdk->NativeAdIn(&slot);
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->transform().parent(), &slot.transform());
    slot.SetActive(false);
    EXPECT_EQ(sdk->NativeAdIn(&slot), nullptr);
}

TEST_F(AdsTest, SlotsMadeInCodeUseTheDefaultPlacementAndTakeTheirAdsAlongWhenRemoved) {
    LoadAndSettle();
    GameObject* icon = engine.CreateGameObject("Icon");
    icon->AddComponent<RectTransform>();
    EXPECT_EQ(icon->AddComponent<game::IconAdSlot>()->placement, AdPlacement::Default);
    GameObject* native = engine.CreateGameObject("Native");
    native->AddComponent<RectTransform>();
    EXPECT_EQ(native->AddComponent<game::NativeAdSlot>()->placement, AdPlacement::Default);
    // These references turn false once their object is destroyed, so they can be tested after the
    // removal, when a plain pointer would dangle.
    const Ref<GameObject> iconAd = sdk->IconAdIn(icon);
    const Ref<GameObject> nativeAd = sdk->NativeAdIn(native);
    ASSERT_TRUE(iconAd);
    ASSERT_TRUE(nativeAd);

    engine.Destroy(icon);
    engine.Destroy(native);
    // The ads are looked at after two frames, which gives the requested removals time to go
    // through.
    Run(2 * kFrame);
    EXPECT_FALSE(iconAd);
    EXPECT_FALSE(nativeAd);
}

TEST_F(AdsTest, UnknownPlacementNameInSceneDataIsReportedWithItsField) {
    // The scene is well formed apart from the placement name, so the fault reported can come from
    // that field alone. It must name both the field and the bad value, to let whoever edits the
    // scene find it.
    const auto file = std::filesystem::path(::testing::TempDir()) / "ads_bad_placement.json";
    std::ofstream(file) << R"({"roots": [{"name": "Slot", "components": [
        {"type": "NativeAdSlot", "fields": {"placement": "OnVictory"}}]}]})";
    const auto faults = engine.System<SceneManager>().LoadSceneFileNow(file);
    ASSERT_FALSE(faults.empty());
    EXPECT_NE(faults.front().find("placement"), std::string::npos) << faults.front();
    EXPECT_NE(faults.front().find("OnVictory"), std::string::npos) << faults.front();
    EXPECT_EQ(engine.FindByPath("/Slot"), nullptr) << "nothing loads half-way";
}

// ---- The banner ---------------------------------------------------------------------

TEST_F(AdsTest, BannerShownInOneSceneIsHiddenByTheNextScenesManager) {
    LoadAndSettle();
    Manager().ShowBanner();
    Run(2 * kFrame);
    ASSERT_TRUE(Manager().bannerView.isShown());
    EXPECT_EQ(Manager().bannerView.placement(), static_cast<int>(AdPlacement::MainMenu));

    // The banner outlives the load; the gameplay scene's own manager hides it.
    GameObject* banner = Manager().bannerView.bannerObject();
    // Follows the first scene's banner object through the load. It is still true after the new
    // scene's first frame, which shows that loading does not destroy the banner.
    const Ref<GameObject> held = banner;
    Load();
    engine.Step(kFrame);
    ASSERT_TRUE(held);
    // Manager() looks the object up afresh, so this is the new scene's manager, hiding a banner
    // that it did not show itself.
    Manager().HideBanner();
    Run(kInitSeconds + 2 * kFrame);
    EXPECT_FALSE(held);
    EXPECT_FALSE(Manager().bannerView.isShown());

    // Shown again only when asked again.
    Manager().ShowBanner();
    Run(2 * kFrame);
    EXPECT_TRUE(Manager().bannerView.isShown());
}

}  // namespace
}  // namespace adstest
