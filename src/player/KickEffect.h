#pragma once
// The robot's kick volume. A traffic car takes 200 through its damage
// manager; an enemy robot takes 50 (remembered in `enemycol`), a turret 200,
// each with a hit effect where the target stands. Each time the volume is
// switched on it throws its swing particle, when it has one.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace game {

class CarDamageNew;
class EnemyFireGroundedRobot;

class KickEffect : public platform::Behaviour {
public:
    platform::Ref<platform::GameObject> effect;             // hit effect at the target
    platform::Ref<platform::GameObject> kickparticlePoint;  // where the swing particle appears
    platform::Ref<platform::GameObject> kickparticle;       // swing particle, optional
    platform::Ref<CarDamageNew> col;                        // vehicle hit by Damage
    platform::Ref<EnemyFireGroundedRobot> enemycol;         // last robot hit

    void OnEnable() override;
    void OnTriggerEnter(platform::Collider& other) override;

    // 50 to the last robot hit; nothing when none is set or it is gone.
    void EnemyDamage();
    // 200 to `col`; nothing when none is set or it is gone.
    void Damage();
};

}  // namespace game
