#pragma once
// A receiver for the dragon's wing and roar clip markers, which carry no
// sound of their own here (DragonFlyController plays the dragon's sounds).
#include "platform/core/Behaviour.h"

namespace game {

class DragonSound : public platform::Behaviour {
public:
    void DragonFly() {}
    void DragonRoar() {}
};

}  // namespace game
