#pragma once
// A damage zone: the player loses `damage` health on every entry.
#include "platform/core/Behaviour.h"

namespace game {

class ontriggerenter : public platform::Behaviour {
public:
    static constexpr float damage = 100;

    void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace game
