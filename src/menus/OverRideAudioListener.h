#pragma once
// Keeps the source on its first child audible whatever the global volume:
// dialogue music that plays on while the game is muted, paused or showing an
// outcome.
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"

namespace game {

class OverRideAudioListener : public platform::Behaviour {
public:
    platform::Ref<platform::AudioSource> Aud;  // the first child's source, found on creation

    void Awake() override;
};

}  // namespace game
