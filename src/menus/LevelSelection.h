#pragma once
// The level list of the menu scene and the component that starts play. It
// shows which classic levels or open-world tasks are unlocked (index i is
// playable when i is at most the saved unlock value), saves the pick under
// the mode's level key and loads "GamePlay" in the background behind a
// loading dialogue whose bar follows the load. Open-world mode and free mode
// start straight away, without the list. Every start of play asks for an
// interstitial at the SelectionScene placement.
//
// The level buttons sit on three pages (levelbags) turned by two arrows.
//
// One start at a time: while a load runs, further taps on a play button start
// no second load and ask for no second ad. A loading bar that is missing is
// reported once per load ("Async not loaded!"); the load goes on.
#include <memory>
#include <string>
#include <vector>

#include "menus/MenuSteps.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Coroutine.h"

namespace platform {
class AsyncOperation;
class AudioSource;
class Button;
class Image;
class Transform;
}  // namespace platform

namespace game {

class LevelSelection : public platform::Behaviour {
public:
    // UnlockAllLevels stores this (more than there are levels: every one opens).
    static constexpr int kAllLevelsUnlocked = 53;
    static constexpr int kLastPage = 2;

    // Last created wins.
    static inline platform::Ref<LevelSelection> instance;

    std::shared_ptr<platform::AsyncOperation> asyncLevelLoad;
    std::shared_ptr<platform::AsyncOperation> asyncLevelLoad_freemode;
    platform::Ref<platform::AudioSource> myAudio;
    platform::Ref<platform::Image> LoadingFiller;
    platform::Ref<platform::Transform> LoadingDailog;
    platform::Ref<platform::Image> LoadingFiller_freemode;
    platform::Ref<platform::Transform> LoadingDailog_freemode;
    ObjectList levelBtns;  // index 0 = level 1; each with a Button (interactable = unlocked)
    ObjectList BtnText;    // shown only on unlocked levels
    ObjectList BtnHover;
    ObjectRef Selectbtn;
    int unlocklevels = 0;
    int unlocklevels_Alien = 0;
    int unlocklevels_Companion = 0;
    int unlocklevels_advanced = 0;
    platform::Ref<platform::AudioClip> ClickSound;
    platform::Ref<platform::AudioClip> ClickSound_2;
    int mode = 0;
    ObjectList levelbags;  // the three pages
    int bagindex = 0;
    platform::Ref<platform::Button> leftbtn;
    platform::Ref<platform::Button> rightbtn;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    void levelbagbox();
    void UnlockLevels();
    void UnlockLevels_OpenWorld();
    void UnlockAllLevels();
    void PlayClickSound();
    // `levelNo` counts from 1.
    void SelectLevel(int levelNo);
    void PlayLevel();
    void FreeMode();
    void OpenWorldMode();
    void BackToMenu();
    void Left();
    void Right();

    platform::Coroutine Loading(std::string LevelName);
    platform::Coroutine Loading_FreeMode(std::string LevelName);

    // True while a load started here is under way.
    bool isLoading() const;

private:
    void Unlock(int upTo);
    void ShowPage();
    platform::Coroutine Load(std::string levelName, bool freeMode);
    void FollowLoad(const std::shared_ptr<platform::AsyncOperation>& load, const platform::Ref<platform::Image>& bar,
                    bool& reported);

    bool reportedLevelBar_ = false, reportedFreeBar_ = false;
    FaultOnce faults_;
};

}  // namespace game
