#pragma once
// The exit confirmation behind the device's back key (Escape): a press shows
// the dialogue; "yes" quits, "no" closes it.
#include "menus/MenuSteps.h"
#include "platform/core/Behaviour.h"

namespace game {

class ExitScreen : public platform::Behaviour {
public:
    ObjectRef exitGameDialague;

    void Start() override;
    void Update() override;

    void ExitGameDialogue();
    void ExitYes();
    void ExitNo();

private:
    FaultOnce faults_;
};

}  // namespace game
