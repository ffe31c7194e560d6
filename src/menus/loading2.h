#pragma once
// A two-second loader into the second map's scene "GameScene".
#include "platform/core/Behaviour.h"

namespace platform {
class Slider;
}

namespace game {

class loading2 : public platform::Behaviour {
public:
    static constexpr float kDelay = 2.0f;

    platform::Ref<platform::Slider> loading;  // shown, not driven

    void Start() override;
    void LoadingScene();
};

}  // namespace game
