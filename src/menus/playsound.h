#pragma once
// A button click on the button's own source.
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"

namespace game {

class playsound : public platform::Behaviour {
public:
    platform::Ref<platform::AudioClip> ClickSound;

    void Soundplay();
};

}  // namespace game
