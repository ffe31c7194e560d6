#pragma once
// A configurable melee volume: `damage` to whatever it touches, routed by tag.
// Robots tagged "Enemy" are hit at most once a second per volume (the `hit`
// gate, cleared by DelayHit); limb colliders tagged "RobotEnemy" are hit only
// while the gate is open but do not close it, so every limb in one swing
// counts. Traffic cars, the "Player Sensor" of a vehicle, tanks, civilians
// and boxes (pushed, not hurt) are not gated.
#include "platform/core/Behaviour.h"

namespace game {

class CombatDamage : public platform::Behaviour {
public:
    float damage = 0;
    bool hit = false;  // an "Enemy" was hit less than a second ago

    void OnTriggerEnter(platform::Collider& other) override;
    void OnCollisionEnter(const platform::Collision& collision) override;
    void DelayHit();
};

}  // namespace game
