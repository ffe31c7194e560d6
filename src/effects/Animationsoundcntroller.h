#pragma once
// Plays one of its clips, picked at random, when an animation clip calls playsound (footsteps, swooshes). With no clip or no source it plays nothing and says so once.
#include "platform/core/Behaviour.h"
#include <vector>

#include "platform/core/Ref.h"

namespace platform {
class AudioClip;
class AudioSource;
}  // namespace platform

namespace game {

class Animationsoundcntroller : public platform::Behaviour {
public:
    std::vector<platform::Ref<platform::AudioClip>> btnsounds;
    platform::Ref<platform::AudioSource> audiosource;
    void playsound();

private:
    bool warned_ = false;
};

}  // namespace game
