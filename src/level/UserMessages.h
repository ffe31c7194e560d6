#pragma once
// A blocking message: when its object is activated it puts its text into
// GameManager's prompt panel, hides the play controls and freezes the game
// until the player closes the prompt (GameManager.Hidepromptmessage). Its
// deactivation text only shows, without freezing.
#include "level/PromptMessage.h"

namespace game {

class UserMessages : public PromptMessage {
public:
    void OnEnable() override;
};

}  // namespace game
