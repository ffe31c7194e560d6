#pragma once
// A repeating countdown: whenever timeLeft drops below 0 it starts again at 5.
#include "platform/core/Behaviour.h"

namespace game {

class timehandler : public platform::Behaviour {
public:
    float timeLeft = 0;

    void Update() override;
};

}  // namespace game
