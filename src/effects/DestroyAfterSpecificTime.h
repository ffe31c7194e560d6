#pragma once
// Removes its object `time` seconds after its first frame.
#include "platform/core/Behaviour.h"

namespace game {

class DestroyAfterSpecificTime : public platform::Behaviour {
public:
    float time = 0;
    void Start() override;
};

}  // namespace game
