#pragma once
// Narrates the level through GameManager's prompt panel: puts its text into
// the panel when its object is activated and, optionally, another text when
// it is deactivated. Level designers switch such objects on and off.
#include <string>

#include "platform/core/Behaviour.h"

namespace game {

class AlertMessages : public platform::Behaviour {
public:
    bool EnableMessageService = false;
    bool DisableMessageService = false;
    std::string EnableMessage;
    std::string DisableMessage;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
