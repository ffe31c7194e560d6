#pragma once
// A loading bar that fills by itself, 0.01 per frame at normal speed (not by
// elapsed time, and not at all at time scale 0), and at 0.99 moves on to the
// next scene of the build list. The request is made once; in the last scene
// of the list there is no next one, which is said once in the log.
#include "platform/core/Behaviour.h"

namespace platform {
class Slider;
}

namespace game {

class LoadingScene : public platform::Behaviour {
public:
    static constexpr float kStepPerFrame = 0.01f;
    static constexpr float kThreshold = 0.99f;

    platform::Ref<platform::Slider> loading;

    void Start() override;
    void Update() override;

private:
    bool asked_ = false;
};

}  // namespace game
