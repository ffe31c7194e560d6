#pragma once
// Keeps a list of sources audible whatever the global volume.
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"

namespace game {

class IgnoreAudioListener : public platform::Behaviour {
public:
    std::vector<platform::Ref<platform::AudioSource>> ignorelistner;

    void Start() override;
};

}  // namespace game
