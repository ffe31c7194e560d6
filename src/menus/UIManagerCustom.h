#pragma once
// The panel controller of the second map's menu: its main menu, the robot
// selection with the on-screen controls, the mode choice, the level list
// (LevelSelectionCustom), the exit dialogue and the rewarded-video panels,
// with its own store links. A saved "Next" of 1 opens it once on the level
// list; every start resets "Next" to 0.
//
// Leaving the level list never leaves the player on an empty screen: when no
// other panel is open, the main menu comes back.
#include "menus/MenuSteps.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"

namespace game {

class playerPreferenceManagerScript;

class UIManagerCustom : public platform::Behaviour {
public:
    platform::Ref<platform::AudioClip> ClickSound;
    // The first one created; a removed one counts as none.
    static inline platform::Ref<UIManagerCustom> instance;
    ObjectRef mainMenu;
    ObjectRef WeaponSelection;
    ObjectRef ModeSelection;
    ObjectRef levelSelection;
    ObjectRef exitGameDialague;
    platform::Ref<playerPreferenceManagerScript> PlayerprefManager;
    ObjectRef watchvideo;
    ObjectRef Rewarded_VideoPanel;
    ObjectRef Succesfully_Watched;
    ObjectRef touchControls;
    ObjectRef rewardedVideo;
    int next = 0;
    bool settng = true;

    void Awake() override;
    void Start() override;

    void MainMenu();
    void LevelSelection();
    void BackToMain();
    void VehicleBack();
    void PlayButton();
    void VehicleSelection();
    void ModeSelecion();
    void LevelBack();
    void ExitGame();
    void ExitNo();
    void ExitYes();
    void MoreBtn();
    void RateUs();
    void PrivacyPolicy();
    void ShowRewardedVideoPanel();
    void RewardedVideo();
    void RewardedPanel();
    void hideRewardedPanel();
    void AdsSuccessPanel();

private:
    void Click();
};

}  // namespace game
