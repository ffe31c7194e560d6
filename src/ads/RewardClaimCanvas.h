#pragma once
// While the daily-reward canvas is open, the other canvases are hidden and
// the menu music is turned down to 0.15; on closing, the music comes back to
// the volume it had before and the canvases show again.
#include "menus/MenuSteps.h"
#include "platform/core/Behaviour.h"

namespace platform {
class AudioSource;
}

namespace game {

class RewardClaimCanvas : public platform::Behaviour {
public:
    static constexpr float kLoweredVolume = 0.15f;

    ObjectList hidecanvas;
    platform::Ref<platform::AudioSource> mainmenuBG;

    void OnEnable() override;
    void OnDisable() override;

private:
    float restoreVolume_ = 0;
    bool lowered_ = false;
};

}  // namespace game
