#pragma once
// The game's one gateway to the ad-mediation SDK. Before its first frame it
// starts the SDK (with the player's consent answer), listens for interstitials
// shown and failed, preloads an interstitial and a rewarded video, and decides
// whether this device may call network ads at all.
//
// An interstitial request at a placement is served by the SDK when the device
// is online, allowed network ads and the SDK is up; an offline or gated device
// gets a house ad instead: one entry of the house-ad canvas (an advert for
// another of the developer's games, whose button calls MoreApps with its store
// address) and the close button (bound to CloseLocalAds).
//
// The house-ad canvas's first child is the container of the entries. The last
// entry of the container is never drawn: scenes keep a spare entry there.
//
// Every AdsManager holds the game's one banner view, so the gameplay scene's
// manager hides the banner the menu's manager showed (the banner outlives
// scene loads).
#include <string>

#include "ads/AdPlacement.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/kits/KitEvent.h"
#include "platform/kits/ads/BannerView.h"

namespace platform {
class AdsSdk;
}

namespace game {

class AdsManager : public platform::Behaviour {
public:
    // Network ads are never called on this API level...
    static constexpr int kGatedApiLevel = 27;
    // ...nor on devices with this much memory or less (MB).
    static constexpr float kMinMemoryMB = 1024;
    // GetapiLevel when the operating-system description carries no level.
    static constexpr int kUnknownApiLevel = -1;

    // Last created wins: every new one replaces the previous.
    static inline platform::Ref<AdsManager> Instance;

    platform::BannerView bannerView = GameBannerView();
    bool isNativeAdsCalled = false;
    // The app's signature at the mediation service; empty: the "ads.userSignature" setting.
    std::string userSignature;
    bool devMode = false;  // or the "ads.devMode" setting
    // The house-ad canvas; unset: the first child of this object.
    platform::Ref<platform::GameObject> localAdsCanvas;
    platform::Ref<platform::GameObject> close;
    // Whether this device may request network ads (decided on creation and again
    // before the first frame).
    bool canCAllAds = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ShowInterstitial(AdPlacement adsCallingType);
    void ShowBanner();
    void HideBanner();
    void LoadRewardedVideo();

    void onInterstitialAdShown(AdPlacement placement);
    void onInterstitialAdFailedToShow(AdPlacement placement);
    void onInterstitialAdLoaded();

    // From now on every native ad the SDK shows is hidden again at once.
    void RegisterNativeAd();
    void UnregisterNativeAd();

    void DisplayLocalAds();
    void CloseLocalAds();

    // The API level in the operating-system description: the number in the
    // three characters after its first "-" ("... / API-27 (...)" gives 27);
    // kUnknownApiLevel when there is no "-" or no number there.
    int GetapiLevel() const;
    float GetRamSizeSystem() const;
    bool IsInternetAvailable() const;

    // Opens a store address through the platform's URL opener (web addresses only).
    void MoreApps(std::string url);

    // The banner view every AdsManager shares.
    static platform::BannerView GameBannerView();

private:
    platform::AdsSdk& Sdk() const;
    bool DeviceMayCallAds() const;
    platform::GameObject* LocalAdsContainer() const;

    platform::ListenerToken shownToken_ = 0, failedToken_ = 0, loadedToken_ = 0, nativeShownToken_ = 0;
};

}  // namespace game
