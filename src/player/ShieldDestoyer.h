#pragma once
// The robot's shield: `damage` to an enemy robot or, failing that, a turret;
// always exactly 1000 to a traffic car through its damage manager.
#include "platform/core/Behaviour.h"

namespace game {

class ShieldDestoyer : public platform::Behaviour {
public:
    float damage = 1000;

    void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace game
