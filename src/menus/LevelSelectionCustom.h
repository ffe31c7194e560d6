#pragma once
// The level list of the second map: a pick saves the level number under
// "Level" (read by the gameplay side), shows the loading panel after 0.1 s
// and loads "GameScene" after 2.5 s. One pick at a time: taps while a load
// is on its way change nothing.
#include <vector>

#include "menus/MenuSteps.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"

namespace platform {
class Button;
}

namespace game {

class LevelSelectionCustom : public platform::Behaviour {
public:
    static constexpr int kLevels = 15;
    static constexpr float kLoadingPanelDelay = 0.1f;
    static constexpr float kLoadDelay = 2.5f;

    platform::Ref<platform::AudioClip> ClickSound;
    std::vector<platform::Ref<platform::Button>> levels;  // index = level number
    int unlockLevels = 0;
    ObjectRef loding;

    void Start() override;
    void Update() override;

    void UnlockLevels();
    void ClickEvents(int name);
    void loading();
    void NextLevel();
};

}  // namespace game
