#pragma once
// A sound effect that starts with its object only when saved progress says
// effects are on ("SFXPlayerActive" = 1). Nothing in the game writes that
// key, so by default the effect stays silent.
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"

namespace game {

class SfxCheck : public platform::Behaviour {
public:
    platform::Ref<platform::AudioSource> AudioPlayer;  // its own source, found on creation

    void Awake() override;
};

}  // namespace game
