/*
 * Switches the views of a rewarded-video panel and pays for a finished video. The two availability
 * operations mirror each other: each turns one view on and the other off, so the one that ran last
 * decides what is seen. A finished video adds the coins, puts the success view in place of the
 * offer and has the coin display refreshed.
 */
#include "ads/Rewardevideocall.h"

#include "menus/VehicleSelection.h"
#include "platform/core/Registry.h"

namespace game {

void Rewardevideocall::RewardedVideoCompleted() {
    Steps()
        .Shown("rewardedvideoavailable", rewardedvideoavailable, true)
        .Shown("rewardedvideoNotavailable", rewardedvideoNotavailable, false)
        .Finish();
}

void Rewardevideocall::RewardedVideoNotCompleted() {
    Steps()
        .Shown("rewardedvideoNotavailable", rewardedvideoNotavailable, true)
        .Shown("rewardedvideoavailable", rewardedvideoavailable, false)
        .Finish();
}

void Rewardevideocall::onRewardedVideoCompleted() {
    // Paid first: a badly wired view never costs the player the reward.
    AddGolds(kRewardCoins);
    // The not-available notice is left as it was; only the offer gives way.
    Steps()
        .Shown("SuccessReward", SuccessReward, true)
        .Shown("rewardedvideoavailable", rewardedvideoavailable, false)
        .Run("Coin", [] {
            // With no VehicleSelection instance the coins are still paid, and there is simply no
            // display to refresh.
            if (VehicleSelection* v = VehicleSelection::instance.get()) v->UpdateCoins();
        })
        .Finish();
}

MECHA_COMPONENT(Rewardevideocall) {
    t.Field("rewardedvideoavailable", &Rewardevideocall::rewardedvideoavailable);
    t.Field("rewardedvideoNotavailable", &Rewardevideocall::rewardedvideoNotavailable);
    t.Field("SuccessReward", &Rewardevideocall::SuccessReward);
    t.Op("RewardedVideoCompleted", &Rewardevideocall::RewardedVideoCompleted);
    t.Op("RewardedVideoNotCompleted", &Rewardevideocall::RewardedVideoNotCompleted);
    t.Op("onRewardedVideoCompleted", &Rewardevideocall::onRewardedVideoCompleted);
    t.Op("CheckRewardedVideo", &Rewardevideocall::CheckRewardedVideo);
    t.Op("ShowRewardVideo", &Rewardevideocall::ShowRewardVideo);
}

}  // namespace game
