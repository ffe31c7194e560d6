#pragma once
// The ad-mediation SDK, simulated on this machine as faithfully as the game
// needs: it starts after a latency, loads ads that may or may not fill, shows
// full-screen ads the player closes, and tells the game through events.
//
//     AdsSdk& ads = engine.System<AdsSdk>();
//     ads.Init(signature, devMode, consent, AdsTargetPlatform::GooglePlay);
//     ads.interstitialShown.Subscribe([](int placement) { ... });
//     ads.LoadInterstitial();
//     if (ads.IsInterstitialReady(placement)) ads.ShowInterstitial(placement);
//
// Formats:
//   interstitial   one cached ad serves any placement; Show puts a full-screen
//                  panel up (a Canvas with the ad's Image and a close Button);
//                  the close button removes it.
//   rewarded video the same with a countdown: when it runs out the video is
//                  complete and rewardedVideoCompleted fires; closing before
//                  that ends it without a reward.
//   banner         a strip along the bottom of the screen.
//   native, icon   an ad placed inside an object of the game (the slot): a
//                  child object with the ad's picture and title filling it.
// Clicking the picture of an ad opens its store address (Url).
//
// The simulation is steered by settings (see data/settings.json):
//   ads.available       false: every load and every native, icon and banner ad fails
//   ads.fillRate        0..1, the chance that a load fills (drawn from the engine's Random)
//   ads.initSeconds     start-up latency        ads.loadSeconds   load latency
//   ads.rewardedSeconds rewarded countdown      ads.bannerHeight  banner height, canvas units
//   ads.creatives       [{title, color, url}] the ads shown, in turn
// Loads also fail while the device reports no network (Device).
//
// The clock is real time (unscaled): ads run on while the game is paused.
// Every event is raised on the main thread, in the animation phase of the
// frame, in the order its cause happened; none is raised from inside a call.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/kits/KitEvent.h"
#include "platform/kits/ads/BannerView.h"

namespace platform {

class Engine;

enum class AdsTargetPlatform { GooglePlay, AppleAppStore, AmazonAppStore };
enum class IconAnimationType { None, Pulse, Shake, Rotate };

const char* AdsTargetPlatformName(AdsTargetPlatform platform);

// One ad's content.
struct AdCreative {
    std::string title;
    Color color;
    std::string url;  // store address opened on a click; empty: not clickable
};

class AdsSdk : public EngineSystem {
public:
    // After the tweens, so the game's Update has asked before events go out.
    static constexpr int kOrder = 500;
    // Canvas sorting orders: full-screen ads above the banner, both above the game.
    static constexpr int kBannerSortingOrder = 30000;
    static constexpr int kFullScreenSortingOrder = 31000;
    // One cycle of a non-infinite icon animation.
    static constexpr float kIconCycleSeconds = 1.0f;

    explicit AdsSdk(Engine& engine);
    ~AdsSdk() override;

    // The running engine's SDK; nullptr when no engine runs.
    static AdsSdk* Instance();

    int order() const override { return kOrder; }
    void OnAnimate(float deltaTime, float unscaledDeltaTime) override;

    // ---- Start-up -------------------------------------------------------
    // Starts the SDK; it is initialised ads.initSeconds later. An empty
    // signature is refused with a log line. A second call is ignored.
    void Init(const std::string& userSignature, bool devMode, bool userConsent, AdsTargetPlatform platform);
    bool isInitialized() const { return initialized_; }
    bool isInitializing() const { return initializing_; }
    const std::string& userSignature() const { return signature_; }
    bool devMode() const { return devMode_; }
    bool userConsent() const { return consent_; }
    AdsTargetPlatform targetPlatform() const { return platform_; }

    // ---- Interstitials ---------------------------------------------------
    // Starts a load unless one is loading or ready. Before initialisation
    // completes a load waits for it; without Init it fails.
    void LoadInterstitial(int placement = 0);
    bool IsInterstitialReady(int placement = 0) const;
    // Shows the ready interstitial, or raises interstitialFailedToShow.
    void ShowInterstitial(int placement);
    // What the close button does.
    void CloseInterstitial();
    GameObject* interstitialPanel() const { return interstitial_.panel.get(); }

    // ---- Rewarded videos ---------------------------------------------------
    void LoadRewardedVideo(int placement = 0);
    bool IsRewardedVideoReady(int placement = 0) const;
    void ShowRewardedVideo(int placement);
    void CloseRewardedVideo();
    GameObject* rewardedPanel() const { return rewarded_.panel.get(); }
    // Seconds until the showing video completes; 0 when none runs.
    float rewardedSecondsLeft() const;

    // True while a full-screen ad (interstitial or video) is up.
    bool isShowingFullScreenAd() const { return interstitial_.showing || rewarded_.showing; }

    // ---- Banner -------------------------------------------------------------
    // Shows the banner at the bottom of the screen (once the SDK is up).
    void ShowBanner(BannerView& view, int placement);
    void HideBanner(BannerView& view);

    // ---- Native and icon ads --------------------------------------------------
    // Places a native ad inside `slot`; nativeAdShown or nativeAdFailedToShow follows.
    void ShowNativeAd(GameObject* slot, int placement);
    // Hides every native ad, or the one in `slot`.
    void HideNativeAd();
    void HideNativeAd(GameObject* slot);
    GameObject* NativeAdIn(const GameObject* slot) const;

    void ShowIconAd(GameObject* slot, IconAnimationType animation, bool isAnimationInfinite, int placement);
    void DestroyIconAd(GameObject* slot);
    GameObject* IconAdIn(const GameObject* slot) const;

    // ---- Events -----------------------------------------------------------------
    KitEvent<> initializedEvent{"sdkInitialized"};
    KitEvent<int> interstitialLoaded{"interstitialLoaded"};
    KitEvent<int, std::string> interstitialFailedToLoad{"interstitialFailedToLoad"};
    KitEvent<int> interstitialShown{"interstitialShown"};
    KitEvent<int, std::string> interstitialFailedToShow{"interstitialFailedToShow"};
    KitEvent<int> interstitialClosed{"interstitialClosed"};
    KitEvent<int> rewardedVideoLoaded{"rewardedVideoLoaded"};
    KitEvent<int, std::string> rewardedVideoFailedToLoad{"rewardedVideoFailedToLoad"};
    KitEvent<int> rewardedVideoShown{"rewardedVideoShown"};
    KitEvent<int, std::string> rewardedVideoFailedToShow{"rewardedVideoFailedToShow"};
    KitEvent<int> rewardedVideoCompleted{"rewardedVideoCompleted"};
    // The placement, and whether the video had completed (a reward was earned).
    KitEvent<int, bool> rewardedVideoClosed{"rewardedVideoClosed"};
    KitEvent<int> nativeAdShown{"nativeAdShown"};
    KitEvent<int, std::string> nativeAdFailedToShow{"nativeAdFailedToShow"};
    KitEvent<int> bannerShown{"bannerShown"};

    // The creatives of ads.creatives (a plain one when the setting has none).
    static std::vector<AdCreative> Creatives();

private:
    enum class LoadState { Empty, Loading, Ready };
    struct FullScreenFormat {
        const char* name;
        LoadState state = LoadState::Empty;
        float loadLeft = 0;
        int placement = 0;       // of the load, then of the showing ad
        Ref<GameObject> panel;
        bool showing = false;    // on screen until closed (or removed)
        float countdown = 0;     // rewarded only: seconds to completion
        bool completed = false;  // rewarded only
    };
    struct SlotAd {
        Ref<GameObject> slot, ad;
        int placement = 0;
        IconAnimationType animation = IconAnimationType::None;
        bool infinite = false;
        float age = 0;
        Vector2 basePosition{0, 0};
    };

    void Raise(std::function<void()> event);
    void StartLoad(FullScreenFormat& format, int placement);
    void FinishLoad(FullScreenFormat& format);
    void Tick(FullScreenFormat& format, float dt);
    // Empty when an ad may be served now, else why not.
    std::string WhyNoFill() const;
    bool DrawFill();
    AdCreative NextCreative();
    void ShowBannerNow(BannerView::State& state);
    void AnimateIcon(SlotAd& icon, float dt);
    static void Remove(Ref<GameObject>& object);
    static void Prune(std::vector<SlotAd>& ads);

    Engine& engine_;
    bool initialized_ = false;
    bool initializing_ = false;
    float initLeft_ = 0;
    std::string signature_;
    bool devMode_ = false;
    bool consent_ = false;
    AdsTargetPlatform platform_ = AdsTargetPlatform::GooglePlay;

    FullScreenFormat interstitial_{"interstitial"};
    FullScreenFormat rewarded_{"rewarded video"};
    std::vector<std::weak_ptr<BannerView::State>> banners_;
    std::vector<SlotAd> natives_, icons_;
    std::size_t nextCreative_ = 0;
    std::vector<std::function<void()>> pending_;  // events waiting for the frame
};

}  // namespace platform
