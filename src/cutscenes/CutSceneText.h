#pragma once
// A cutscene caption: on activation writes its message into the cutscene
// dialogue box, and 4 s later the second line if it has one.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Coroutine.h"

namespace game {

class CutSceneText : public platform::Behaviour {
public:
    std::string message;
    bool EnableMessageService = false;
    bool secondline = false;
    std::string message2;

    void OnEnable() override;
    platform::Coroutine secondText();
};

}  // namespace game
