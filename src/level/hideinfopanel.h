#pragma once
// Hides its own object hidetime seconds (scaled) after each activation.
#include "platform/core/Behaviour.h"

namespace game {

class hideinfopanel : public platform::Behaviour {
public:
    float hidetime = 0;

    void OnEnable() override;
    void HidePanel();
};

}  // namespace game
