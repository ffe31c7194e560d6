#pragma once
// A health slider: it starts at `healthValue` and shows what SetHealth gives it.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace platform {
class Slider;
}

namespace game {

class PlayerHealhSlider : public platform::Behaviour {
public:
    float healthValue = 0;
    platform::Ref<platform::Slider> healthSlider;

    void Start() override;
    void SetHealth(float health);
};

}  // namespace game
