#pragma once
// A button that rocks about its z axis forever, between +5° and -15°, at 60°
// a second. Runs on real time.
#include "platform/core/Behaviour.h"

namespace game {

class ButtonEffect : public platform::Behaviour {
public:
    void Start() override;
};

}  // namespace game
