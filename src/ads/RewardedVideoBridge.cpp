/*
 * Turns the SDK's rewarded-video events into the three scene events. Awake subscribes for the life
 * of the object and OnDestroy unsubscribes. OnEnable and ShowRewardedVideo ask the SDK directly
 * whether a video is ready, so no readiness is stored here. A closed video triggers the next load,
 * whose result comes back through the same subscriptions.
 */
#include "ads/RewardedVideoBridge.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/kits/ads/AdsSdk.h"

namespace game {

using platform::AdsSdk;

void RewardedVideoBridge::Awake() {
    AdsSdk& sdk = engine().System<AdsSdk>();
    const platform::Ref<RewardedVideoBridge> self(this);
    // Whether a video is ready reaches the scene only while the bridge is
    // active; a completed video always does, so its reward is never lost.
    auto raise = [self](platform::UiEvent RewardedVideoBridge::*event) {
        // The reference is checked at each event, and the member pointer lets one guard serve both
        // onAvailable and onNotAvailable.
        RewardedVideoBridge* b = self.get();
        if (b && b->isActiveAndEnabled()) (b->*event).Invoke();
    };
    loaded_ = sdk.rewardedVideoLoaded.Subscribe([raise](int) { raise(&RewardedVideoBridge::onAvailable); });
    // A failed load is only reported, not retried; the next request comes from OnEnable, a bound
    // operation or a closed video.
    failedLoad_ = sdk.rewardedVideoFailedToLoad.Subscribe(
        [raise](int, const std::string&) { raise(&RewardedVideoBridge::onNotAvailable); });
    failedShow_ = sdk.rewardedVideoFailedToShow.Subscribe(
        [raise](int, const std::string&) { raise(&RewardedVideoBridge::onNotAvailable); });
    completed_ = sdk.rewardedVideoCompleted.Subscribe([self](int) {
        if (RewardedVideoBridge* b = self.get()) b->onCompleted.Invoke();
    });
    closed_ = sdk.rewardedVideoClosed.Subscribe([self](int, bool) {
        if (RewardedVideoBridge* b = self.get()) b->LoadRewardedVideo();
    });
}

void RewardedVideoBridge::OnDestroy() {
    AdsSdk* sdk = engine().FindSystem<AdsSdk>();
    if (!sdk) return;
    sdk->rewardedVideoLoaded.Unsubscribe(loaded_);
    sdk->rewardedVideoFailedToLoad.Unsubscribe(failedLoad_);
    sdk->rewardedVideoFailedToShow.Unsubscribe(failedShow_);
    sdk->rewardedVideoCompleted.Unsubscribe(completed_);
    sdk->rewardedVideoClosed.Unsubscribe(closed_);
}

void RewardedVideoBridge::OnEnable() {
    if (engine().System<AdsSdk>().IsRewardedVideoReady(placement)) {
        onAvailable.Invoke();
    } else {
        // Raised before the load, so that if the SDK answered at once, onAvailable would come last
        // and the panel would not be left showing the older state.
        onNotAvailable.Invoke();
        LoadRewardedVideo();
    }
}

void RewardedVideoBridge::LoadRewardedVideo() { engine().System<AdsSdk>().LoadRewardedVideo(placement); }

void RewardedVideoBridge::ShowRewardedVideo() {
    AdsSdk& sdk = engine().System<AdsSdk>();
    if (sdk.IsRewardedVideoReady(placement)) {
        // No load is requested here, as the closed handler does that once the video ends.
        sdk.ShowRewardedVideo(placement);
    } else {
        onNotAvailable.Invoke();
        LoadRewardedVideo();
    }
}

MECHA_COMPONENT(RewardedVideoBridge) {
    t.Field("placement", &RewardedVideoBridge::placement);
    t.Field("onAvailable", &RewardedVideoBridge::onAvailable);
    t.Field("onNotAvailable", &RewardedVideoBridge::onNotAvailable);
    t.Field("onCompleted", &RewardedVideoBridge::onCompleted);
    t.Op("LoadRewardedVideo", &RewardedVideoBridge::LoadRewardedVideo);
    t.Op("ShowRewardedVideo", &RewardedVideoBridge::ShowRewardedVideo);
}

}  // namespace game
