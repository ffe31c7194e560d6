#pragma once
// An enemy missile that ends at the player: a body tagged "Player" takes 3.5
// damage with an explosion, one tagged "head" 0.1 without one; other bodies
// are flown through. It hurts once, whatever touches it in the same step, and
// is removed `Lifetime` seconds after launch if it hits nothing.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace game {

class EnemyMissileObject_1 : public platform::Behaviour {
public:
    static constexpr float bodyDamage = 3.5f;
    static constexpr float headDamage = 0.1f;

    float Lifetime = 2;
    float Speed = 33;
    platform::Ref<platform::GameObject> blast;

    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;

    void delaydestroy();

private:
    bool spent_ = false;
};

}  // namespace game
