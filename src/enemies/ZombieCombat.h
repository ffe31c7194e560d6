#pragma once
// A zombie's attack volume: the player's body entering it takes `damage`,
// unless the shared zombie (the most recently started one) is dying. A shared
// zombie already removed counts as not dying.
#include "platform/core/Behaviour.h"

namespace game {

class ZombieCombat : public platform::Behaviour {
public:
    float damage = 0;

    void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace game
