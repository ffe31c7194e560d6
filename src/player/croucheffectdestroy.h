#pragma once
// Ends the crouch effect it sits on: Destroy() (a clip event) removes the
// object at once.
#include "platform/core/Behaviour.h"

namespace game {

class croucheffectdestroy : public platform::Behaviour {
public:
    void Destroy();
};

}  // namespace game
