#pragma once
// The rewarded videos of the ad SDK as scene events. A panel binds its views
// and its payment to the three events and its buttons to the two operations:
//
//   onAvailable     a video is ready to show
//   onNotAvailable  none is ready (a load failed, or one was asked for too early)
//   onCompleted     the video on show was watched to the end
//
//   LoadRewardedVideo   asks the SDK for a video
//   ShowRewardedVideo   shows the ready one, or says none is ready and asks for one
//
// On activation it says where things stand (and asks for a video when none
// is ready). After each video closes, completed or not, the next one is
// loaded. It listens only while it exists.
#include "platform/core/Behaviour.h"
#include "platform/kits/KitEvent.h"
#include "platform/ui/UiEvent.h"

namespace game {

class RewardedVideoBridge : public platform::Behaviour {
public:
    int placement = 0;  // rewarded videos use placement 0
    platform::UiEvent onAvailable;
    platform::UiEvent onNotAvailable;
    platform::UiEvent onCompleted;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void LoadRewardedVideo();
    void ShowRewardedVideo();

private:
    platform::ListenerToken loaded_ = 0, failedLoad_ = 0, failedShow_ = 0, completed_ = 0, closed_ = 0;
};

}  // namespace game
