#pragma once
// A heavy shot or hazard that hurts both sides. On collision: a ground gunner
// tagged "Enemy" takes 100, a "Car" 100, an "EnemyTank" 100, a "Civilian" a
// hit, and the player 120. A body tagged "foot" entering its volume costs the
// player 120 as well.
//
// Its name is the game's; game code that removes objects spells the engine's
// call platform::Destroy where this header is seen.
#include "platform/core/Behaviour.h"

namespace game {

class Destroy : public platform::Behaviour {
public:
    static constexpr float kEnemyDamage = 100;
    static constexpr float kPlayerDamage = 120;

    void OnCollisionEnter(const platform::Collision& collision) override;
    void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace game
