#pragma once
// The choice of the two maps. The city is always open; the second, smaller
// map opens once for 20000 coins ("unlockScenes" = 1). A watch-a-video panel
// on the same screen pays 200 coins.
//
// The buttons go through ButtonClick: "unlock" checks the balance and shows
// the confirmation or the not-enough notice; "yes" on the confirmation buys.
// A purchase happens only while the map is locked and the coins cover the
// price, so a second "yes" never charges twice and a balance below the price
// is never charged.
#include <string>
#include <vector>

#include "menus/MenuSteps.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace game {

class SceneSelection : public platform::Behaviour {
public:
    static constexpr int kScenePrice = 20000;
    static constexpr int kRewardedVideoCoins = 200;
    static constexpr int kLastScene = 1;

    // Last created wins.
    static inline platform::Ref<SceneSelection> instance;

    ObjectRef rewardbutton, Scene1, Scene2;
    std::vector<platform::Ref<platform::Button>> SceneBtn;  // index 0 = the free map
    platform::Ref<platform::Text> Coin;
    int unlockScenes = 0;
    int totalGOld = 0;
    ObjectRef unlockDialogue;
    ObjectRef NoUnlockLevelDialogue;
    ObjectRef pricebutton;
    ObjectRef watchvideo;
    platform::Ref<platform::AudioClip> ClickSound;

    void Awake() override;
    void Start() override;

    void Buttoninteractable();
    void UnlockLevelCheck();
    void DecreaseCoin();
    void ButtonClick(std::string btnName);
    void ShowRewardedVideoPanel();
    void RewardedVideo();
    void AdsSuccessPanel();
};

}  // namespace game
