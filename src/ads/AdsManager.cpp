/*
 * Decides for each interstitial request between a network ad, a house ad and nothing, and keeps
 * asking the SDK for the next interstitial. Awake publishes the instance and works out the device
 * gate; Start initialises the SDK, subscribes to its events and requests the first ads. After that
 * ShowInterstitial reads the gate, while the shown and failed handlers request a replacement.
 * Start and RegisterNativeAd keep subscription tokens, which OnDestroy gives back.
 */
#include "ads/AdsManager.h"

#include <cctype>

#include "common/SavedKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/kits/Device.h"
#include "platform/kits/Settings.h"
#include "platform/kits/Url.h"
#include "platform/kits/ads/AdsSdk.h"
#include "platform/store/Prefs.h"

namespace game {

using platform::AdsSdk;
using platform::GameObject;

namespace {

// The interstitial placements the game serves; FinalScene and Default are not.
bool ServesInterstitials(AdPlacement placement) {
    switch (placement) {
        case AdPlacement::MainMenu:
        case AdPlacement::SelectionScene:
        case AdPlacement::OnSuccess:
        case AdPlacement::OnFailure:
        case AdPlacement::OnPause:
            return true;
        default:
            return false;
    }
}

}  // namespace

platform::BannerView AdsManager::GameBannerView() {
    static const platform::BannerView view;
    return view;  // a copy is a handle on the same banner
}

// The SDK of this component's engine, started on first use.
AdsSdk& AdsManager::Sdk() const { return engine().System<AdsSdk>(); }

// The gate is decided on creation too, so a request made before this
// component's first frame meets the device's own answer, not the default.
void AdsManager::Awake() {
    Instance = this;
    canCAllAds = DeviceMayCallAds();
}

// Exactly level 27 is barred, and memory must exceed 1024 MB: 1024 fails, 1025 passes. An
// unreadable level comes back as -1, which differs from 27, so such a device is judged by its
// memory alone.
bool AdsManager::DeviceMayCallAds() const {
    return GetapiLevel() != kGatedApiLevel && GetRamSizeSystem() > kMinMemoryMB;
}

void AdsManager::Start() {
    AdsSdk& sdk = Sdk();
    const std::string signature =
        userSignature.empty() ? platform::Settings::GetString("ads.userSignature") : userSignature;
    // Consent is passed on only when the saved value is exactly 1; any other number counts as no
    // consent.
    const bool consent = platform::Prefs::GetInt(keys::IsFirstTime) == 1;
    // Development mode is on when the scene or the "ads.devMode" setting asks for it.
    const bool development = devMode || platform::Settings::GetBool("ads.devMode");
    // Init comes before the two load requests below, and the handlers are subscribed in between,
    // so they are in place before the first ad is requested.
    sdk.Init(signature, development, consent, platform::AdsTargetPlatform::GooglePlay);

    // The SDK outlives this scene; the handlers let go when this component does.
    const platform::Ref<AdsManager> self(this);
    shownToken_ = sdk.interstitialShown.Subscribe([self](int placement) {
        if (self) self->onInterstitialAdShown(static_cast<AdPlacement>(placement));
    });
    failedToken_ = sdk.interstitialFailedToShow.Subscribe([self](int placement, const std::string&) {
        if (self) self->onInterstitialAdFailedToShow(static_cast<AdPlacement>(placement));
    });
    loadedToken_ = sdk.interstitialLoaded.Subscribe([self](int) {
        if (self) self->onInterstitialAdLoaded();
    });
    sdk.LoadInterstitial();
    sdk.LoadRewardedVideo();

    // A canvas assigned by the scene wins. With no assignment and no children it stays unset, and
    // the house-ad methods need it set.
    if (!localAdsCanvas && transform()->childCount() > 0) localAdsCanvas = transform()->GetChild(0)->gameObject();
    canCAllAds = DeviceMayCallAds();
}

void AdsManager::OnDestroy() {
    // FindSystem with a null check, unlike Sdk(), does not start an SDK during teardown just to
    // unsubscribe from it.
    AdsSdk* sdk = engine().FindSystem<AdsSdk>();
    if (!sdk) return;
    sdk->interstitialShown.Unsubscribe(shownToken_);
    sdk->interstitialFailedToShow.Unsubscribe(failedToken_);
    sdk->interstitialLoaded.Unsubscribe(loadedToken_);
    sdk->nativeAdShown.Unsubscribe(nativeShownToken_);
}

// The order of the checks decides the outcome. Offline and gated devices get a house ad before the
// placement is looked at, so even FinalScene shows one there. An SDK that is not up, or a
// placement the game does not serve, ends the request silently.
void AdsManager::ShowInterstitial(AdPlacement adsCallingType) {
    AdsSdk& sdk = Sdk();
    if (!IsInternetAvailable()) {
        DisplayLocalAds();
        engine().log().Info("Not initialize  :" + AdPlacementName(adsCallingType) +
                            " initCalled: " + (sdk.isInitialized() ? "True" : "False"));
        return;
    }
    if (!canCAllAds) {
        DisplayLocalAds();
        return;
    }
    if (!sdk.isInitialized()) return;
    if (!ServesInterstitials(adsCallingType)) return;
    const int placement = static_cast<int>(adsCallingType);
    // A request that finds nothing ready shows nothing now; it only asks for an ad so that a later
    // request at this placement can succeed.
    if (sdk.IsInterstitialReady(placement)) sdk.ShowInterstitial(placement);
    else sdk.LoadInterstitial(placement);
}

void AdsManager::ShowBanner() { Sdk().ShowBanner(bannerView, static_cast<int>(AdPlacement::MainMenu)); }

void AdsManager::HideBanner() { Sdk().HideBanner(bannerView); }

void AdsManager::LoadRewardedVideo() { Sdk().LoadRewardedVideo(); }

void AdsManager::onInterstitialAdShown(AdPlacement) {
    engine().log().Info(" onInterstitialAdShown");
    Sdk().LoadInterstitial();
}

void AdsManager::onInterstitialAdFailedToShow(AdPlacement) { Sdk().LoadInterstitial(); }

// A loaded interstitial needs nothing from the game: ShowInterstitial asks
// whether one is ready when it is wanted.
void AdsManager::onInterstitialAdLoaded() {}

void AdsManager::RegisterNativeAd() {
    isNativeAdsCalled = true;
    // Once is enough: a second subscription would hide every ad twice.
    if (nativeShownToken_ != 0) return;
    const platform::Ref<AdsManager> self(this);
    nativeShownToken_ = Sdk().nativeAdShown.Subscribe([self](int) {
        if (self) self->UnregisterNativeAd();
    });
}

// Runs for each native ad shown once RegisterNativeAd has subscribed, and can be bound in a scene
// too. It hides the ad but keeps the subscription, which lasts until OnDestroy; with the flag
// unset it only logs.
void AdsManager::UnregisterNativeAd() {
    engine().log().Info("NativeAddLoadedd Event");
    if (isNativeAdsCalled) Sdk().HideNativeAd();
}

// Dereferences localAdsCanvas, so that must be set. Null means the canvas has no children, and
// both callers then skip the entries.
GameObject* AdsManager::LocalAdsContainer() const {
    platform::Transform& canvas = localAdsCanvas->transform();
    return canvas.childCount() > 0 ? canvas.GetChild(0)->gameObject() : nullptr;
}

void AdsManager::DisplayLocalAds() {
    // Clears the entry left active by an earlier call, so at most one is showing after the draw.
    CloseLocalAds();
    localAdsCanvas->SetActive(true);
    if (GameObject* container = LocalAdsContainer()) {
        const int entries = container->transform().childCount();
        // An empty container has nothing to draw from.
        if (entries > 0) {
            // With four entries the bounds are 0 and 3, and since the upper bound is never drawn,
            // k is 0, 1 or 2 and the spare is left alone.
            const int k = engine().random().Range(0, entries - 1);
            container->transform().GetChild(k)->gameObject()->SetActive(true);
        }
    }
    close->SetActive(true);
}

void AdsManager::CloseLocalAds() {
    if (GameObject* container = LocalAdsContainer()) {
        platform::Transform& entries = container->transform();
        for (int i = 0; i < entries.childCount(); ++i) entries.GetChild(i)->gameObject()->SetActive(false);
    }
    localAdsCanvas->SetActive(false);
}

// Reads at most three characters after the first dash: "API-27 (" gives the window "27 " and level
// 27, while "API-9 (" gives "9 (" and level 9. The three-character limit also keeps level from
// overflowing.
int AdsManager::GetapiLevel() const {
    const std::string os = platform::Device::operatingSystem();
    const std::size_t dash = os.find('-');
    if (dash == std::string::npos) return kUnknownApiLevel;
    const std::string window = os.substr(dash + 1, 3);
    std::size_t i = 0;
    while (i < window.size() && window[i] == ' ') ++i;
    int level = 0, digits = 0;
    for (; i < window.size() && std::isdigit(static_cast<unsigned char>(window[i])); ++i, ++digits)
        level = level * 10 + (window[i] - '0');
    return digits > 0 ? level : kUnknownApiLevel;
}

float AdsManager::GetRamSizeSystem() const { return static_cast<float>(platform::Device::systemMemoryMB()); }

bool AdsManager::IsInternetAvailable() const {
    return platform::Device::internetReachability() != platform::NetworkReachability::NotReachable;
}

void AdsManager::MoreApps(std::string url) { platform::Url::Open(url); }

namespace {
// std::get throws if the value does not hold an int; the operations using this are declared with
// ArgType::Int. The number is not checked against the enum, so 12 passes here and is turned away
// by ServesInterstitials.
AdPlacement PlacementArg(const platform::Value& v) { return static_cast<AdPlacement>(std::get<int>(v)); }
}  // namespace

MECHA_COMPONENT(AdsManager) {
    t.Field("isNativeAdsCalled", &AdsManager::isNativeAdsCalled);
    t.Field("userSignature", &AdsManager::userSignature);
    t.Field("devMode", &AdsManager::devMode);
    t.Field("localAdsCanvas", &AdsManager::localAdsCanvas);
    t.Field("close", &AdsManager::close);
    t.Field("canCAllAds", &AdsManager::canCAllAds);

    t.Op("ShowInterstitial", platform::ArgType::Int,
         [](AdsManager& m, const platform::Value& v) { m.ShowInterstitial(PlacementArg(v)); });
    t.Op("ShowBanner", &AdsManager::ShowBanner);
    t.Op("HideBanner", &AdsManager::HideBanner);
    t.Op("LoadRewardedVideo", &AdsManager::LoadRewardedVideo);
    t.Op("onInterstitialAdShown", platform::ArgType::Int,
         [](AdsManager& m, const platform::Value& v) { m.onInterstitialAdShown(PlacementArg(v)); });
    t.Op("onInterstitialAdFailedToShow", platform::ArgType::Int,
         [](AdsManager& m, const platform::Value& v) { m.onInterstitialAdFailedToShow(PlacementArg(v)); });
    t.Op("onInterstitialAdLoaded", &AdsManager::onInterstitialAdLoaded);
    t.Op("RegisterNativeAd", &AdsManager::RegisterNativeAd);
    t.Op("UnregisterNativeAd", &AdsManager::UnregisterNativeAd);
    t.Op("DisplayLocalAds", &AdsManager::DisplayLocalAds);
    t.Op("CloseLocalAds", &AdsManager::CloseLocalAds);
    t.Op("MoreApps", &AdsManager::MoreApps);
}

}  // namespace game
