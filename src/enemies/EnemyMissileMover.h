#pragma once
// A solid enemy missile (the enemy cars' and tanks' rockets): any collision
// ends it; a body tagged "Player" takes `damage`. The impact effect, when set,
// stays 1 s. `Lifetime` is whole seconds (0 removes the missile at the end of
// its first frame). It hurts once, whatever it meets in the same step.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace game {

class EnemyMissileMover : public platform::Behaviour {
public:
    static constexpr float effectLifetime = 1;

    int Lifetime = 0;
    float Speed = 80;
    float damage = 10;
    platform::Ref<platform::GameObject> collisionEffect;

    void Start() override;
    void OnCollisionEnter(const platform::Collision& collision) override;

private:
    bool spent_ = false;
};

}  // namespace game
