#pragma once
// Hides its object 2 seconds after its first frame, once in the object's life.
#include "platform/core/Behaviour.h"

namespace game {

class hidetimer : public platform::Behaviour {
public:
    void Start() override;
    void HidegameObject();
};

}  // namespace game
