#pragma once
// Removes its object `timer` seconds after its first frame.
#include "platform/core/Behaviour.h"

namespace game {

class DestroyTimer : public platform::Behaviour {
public:
    float timer = 0;
    void Start() override;
};

}  // namespace game
