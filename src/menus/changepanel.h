#pragma once
// Two pages of a panel turned by a left and a right arrow, wrapping round.
// Every frame the page vindex is the one shown.
#include <string>

#include "menus/MenuSteps.h"
#include "platform/core/Behaviour.h"

namespace game {

class changepanel : public platform::Behaviour {
public:
    ObjectRef lft, rght;    // the arrow buttons
    ObjectList scenepanel;  // exactly two pages
    int vindex = 0;

    void Update() override;
    // "rght": the next page; "lft": the previous one; anything else: nothing.
    void SceneClick(std::string click);

private:
    FaultOnce faults_;
};

}  // namespace game
