#pragma once
// The mute toggle of the menus: one button switching the global volume
// between full and silent, showing the matching icon. The state is not saved;
// every scene start begins unmuted.
#include "platform/core/Behaviour.h"

namespace game {

class AudioOnOff : public platform::Behaviour {
public:
    platform::Ref<platform::GameObject> soundOn;   // icon shown while sound plays
    platform::Ref<platform::GameObject> soundOff;  // icon shown while muted
    bool muted = false;

    void Start() override;
    void SoundMethod();
};

}  // namespace game
