#pragma once
// The panel controller of the menu scene: every menu button calls one of its
// operations, which shows one panel group and hides the others, plays a click
// and, where the flow requires, saves the chosen mode and hands over to the
// level selection. When the menu opens it asks for the banner and sends the
// "MainMenu" progression event; entering the level list asks for the MainMenu
// interstitial.
//
// A panel the scene did not wire is skipped with one log line per call; the
// rest of the operation (the saved mode, the ad request) still happens.
#include <vector>

#include "menus/MenuSteps.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"

namespace game {

class LevelSelection;

class MianmenuUimanager : public platform::Behaviour {
public:
    // The first one created; a removed one counts as none.
    static inline platform::Ref<MianmenuUimanager> instance;

    platform::Ref<LevelSelection> levels;
    ObjectRef Mainmenu;
    ObjectRef levelSelection;
    ObjectRef robotSelection;
    ObjectRef robotSelectionStore;
    ObjectRef characterSelection;
    ObjectRef ModeSelection;
    platform::Ref<platform::AudioClip> ClickSound;
    platform::Ref<platform::AudioClip> ClickSound_2;
    ObjectRef Exitpanel;
    ObjectList iconad;
    ObjectRef rewardevideopanel;
    int modenumber = 0;  // 0 classic, 1 open world, 3 free mode
    ObjectList SelectHover;  // indexed by mode number
    ObjectRef Selectbtn;

    void Awake() override;
    void Start() override;

    void Main_Menu();
    void Mode_Selection();
    void Robot_Selection();
    void Classic_Mode(int mode);
    void Level_Selection_2();
    void SelectMode_Hover(int mode);
    void SelectMode();
    void MoreBtn();
    void Rateus();
    void AdLink();
    void ExitGame();
    void showexitpanel();
    void ExitYes();
    void close();
    void RewardedVideopanel();
};

}  // namespace game
