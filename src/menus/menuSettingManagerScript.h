#pragma once
// The settings menu's music slider. Before its first frame it shows the saved
// music volume and gives it to its sources; every move of the slider saves
// the new volume and applies it at once. On a fresh install the volume is 0,
// so those sources stay silent until the player moves the slider.
#include <vector>

#include "menus/playerPreferenceManagerScript.h"
#include "platform/core/Behaviour.h"

namespace game {

class menuSettingManagerScript : public platform::Behaviour {
public:
    platform::Ref<platform::GameObject> musicSlider;                    // holds the Slider
    std::vector<platform::Ref<platform::GameObject>> audioSourcesUsed;  // each holds an AudioSource
    platform::Ref<platform::GameObject> preferenceManager;              // holds the accessor
    platform::Ref<playerPreferenceManagerScript> pPms;                  // found before the first frame

    void Start() override;
    // The slider's change handler: saves the slider's value as the music
    // volume and applies it.
    void SetmusicValue();
    void SetvolumeOfAudioSources(float vol);
};

}  // namespace game
