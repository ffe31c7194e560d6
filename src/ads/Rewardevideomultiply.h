#pragma once
// The double-reward button: interactable only while a rewarded video is
// ready; it plays one, and while this component exists every completed
// rewarded video of the game (whoever asked for it) pays 600 coins and shows
// the reward panel. It stops listening when it is removed.
#include "menus/MenuSteps.h"
#include "platform/core/Behaviour.h"
#include "platform/kits/KitEvent.h"

namespace platform {
class Button;
}

namespace game {

class Rewardevideomultiply : public platform::Behaviour {
public:
    static constexpr int kRewardCoins = 600;
    static constexpr int kPlacement = 0;  // rewarded videos use placement 0

    ObjectRef rewardedwatchpanel;  // children 0 and 1 are its two parts
    platform::Ref<platform::Button> doublerewardbtn;

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    void CheckRewardedVideo();
    void ShowRewardVideo();
    void onRewardedVideoCompleted();
    void ShowRewardPanel();
    void closePanel();

private:
    platform::ListenerToken completedToken_ = 0;
};

}  // namespace game
