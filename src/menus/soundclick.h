#pragma once
// A button click on a shared source.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"

namespace game {

class soundclick : public platform::Behaviour {
public:
    platform::Ref<platform::AudioSource> source;
    platform::Ref<platform::AudioClip> click;

    void PlaySound();
};

}  // namespace game
