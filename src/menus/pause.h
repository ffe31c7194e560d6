#pragma once
// The pause button: silences the game and stops its clock. Whatever resumes
// the game restores both.
#include "platform/core/Behaviour.h"

namespace game {

class pause : public platform::Behaviour {
public:
    void PauseButton();
};

}  // namespace game
