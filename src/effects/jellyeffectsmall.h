#pragma once
// The small buttons' wobble: the same elastic squash and stretch as
// jellyeffect, at the small buttons' scale.
#include "platform/core/Behaviour.h"

namespace game {

class jellyeffectsmall : public platform::Behaviour {
public:
    void Start() override;
    void scaleeffect();
};

}  // namespace game
