#pragma once
// The panther's paw volume: 200 to an enemy robot or, failing that, a turret,
// each followed by a hit effect at the target; 200 to a traffic car through
// its damage manager. Switched on, it throws its swing particle, if any.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace game {

class Pantherpunch : public platform::Behaviour {
public:
    platform::Ref<platform::GameObject> effect;
    platform::Ref<platform::GameObject> kickparticlePoint;
    platform::Ref<platform::GameObject> kickparticle;  // optional

    void OnEnable() override;
    void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace game
