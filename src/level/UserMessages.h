#pragma once
// A blocking message: when its object is activated it puts its text into
// GameManager's prompt panel, hides the play controls and freezes the game
// until the player closes the prompt (GameManager.Hidepromptmessage). Its
// deactivation text only shows, without freezing.
#include <string>

#include "platform/core/Behaviour.h"

namespace game {

class UserMessages : public platform::Behaviour {
public:
    bool EnableMessageService = false;
    bool DisableMessageService = false;
    std::string EnableMessage;
    std::string DisableMessage;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
