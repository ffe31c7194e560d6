#pragma once
// A panel the menu's buttons open and close directly (the map choice, the
// second map's menu): Show and Hide switch its own object.
#include "platform/core/Behaviour.h"

namespace game {

class MenuPanel : public platform::Behaviour {
public:
    void Show();
    void Hide();
};

}  // namespace game
