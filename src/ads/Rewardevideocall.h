#pragma once
// The rewarded-video panel of the menu: a view offering a video, a view
// saying none is ready, and a reward-received view. It subscribes to
// nothing; scene events (the RewardedVideoBridge's) call its operations, and
// a completed video pays 200 coins.
#include "menus/MenuSteps.h"
#include "platform/core/Behaviour.h"

namespace game {

class Rewardevideocall : public platform::Behaviour {
public:
    static constexpr int kRewardCoins = 200;

    ObjectRef rewardedvideoavailable;
    ObjectRef rewardedvideoNotavailable;
    ObjectRef SuccessReward;

    // A video is ready: the offer shows.
    void RewardedVideoCompleted();
    // None is ready: the notice shows.
    void RewardedVideoNotCompleted();
    // The video was watched to the end: 200 coins.
    void onRewardedVideoCompleted();
    void CheckRewardedVideo() {}
    void ShowRewardVideo() {}
};

}  // namespace game
