#pragma once
// An enemy missile that flies on through everything but the player: the
// first touch of a body tagged "Player" deals 1.5 damage once and shows the
// impact effect above the player, and the missile goes 0.1 s later. Removed
// after `Lifetime` seconds in any case.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace game {

class EnemyMissileObject : public platform::Behaviour {
public:
    static constexpr float hitDamage = 1.5f;
    static constexpr float removeDelay = 0.1f;

    float Lifetime = 3;
    float Speed = 33;
    platform::Ref<platform::GameObject> HitParticles;
    bool once = false;

    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerStay(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

private:
    // The hit without damage, when the entry was missed.
    void LateHit(platform::Collider& other);
    void Impact(platform::GameObject& player, float height);
};

}  // namespace game
