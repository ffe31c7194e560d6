#pragma once
// Moves the player's form in play to `playerposition` whenever activated.
#include "platform/core/Behaviour.h"

namespace game {

class OnenablePlayerposition : public platform::Behaviour {
public:
    platform::Ref<platform::Transform> playerposition;

    void OnEnable() override;
};

}  // namespace game
