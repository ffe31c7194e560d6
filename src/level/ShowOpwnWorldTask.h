#pragma once
// Each time its object is activated: shows or hides the open-world task's
// panel, and raises the boss banner for a boss checkpoint.
#include "platform/core/Behaviour.h"

namespace game {

class ShowOpwnWorldTask : public platform::Behaviour {
public:
    platform::Ref<platform::GameObject> OpenworldTask;
    bool task = false;
    bool boss = false;

    void OnEnable() override;
};

}  // namespace game
