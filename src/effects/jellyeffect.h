#pragma once
// A button that wobbles forever: an elastic squash, then an elastic stretch
// started when the first leg ends. Runs on real time, so it moves in a paused
// dialog too.
#include "platform/core/Behaviour.h"

namespace game {

class jellyeffect : public platform::Behaviour {
public:
    void Start() override;
    void scaleeffect();
};

}  // namespace game
