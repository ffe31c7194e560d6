#pragma once
// Keeps a music source's volume on a slider, every frame.
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/Slider.h"

namespace game {

class Music_Controller : public platform::Behaviour {
public:
    platform::Ref<platform::Slider> volume;
    platform::Ref<platform::AudioSource> music;
    float value = 0;  // kept for scenes that assign it; the slider is what counts

    void Update() override;
};

}  // namespace game
