#pragma once
// A missile (the player's, or a hazard's: it hurts the player too). Launched
// like the bullet: removal scheduled after `Lifetime` whole seconds, one
// impulse of `Speed` forwards, no steering. Its first contact ends it, and
// whatever it hit it leaves its impact effect (removed after 1 s) when it has
// one:
//   collision: "Enemy" robot 1000, else a "RobotEnemy" limb's robot 1000,
//     else "Car" `damage`, else "EnemyTank" `damage` after a push of 15
//     along the missile's heading, else "Civilian" a hit, else "Player"
//     `damage` to the player's health;
//   trigger: the same for "Enemy", "RobotEnemy", "Car" and "EnemyTank",
//     without the push.
// Contacts after the first, in the same step, are ignored.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace game {

class MissileMover : public platform::Behaviour {
public:
    static constexpr float kRobotDamage = 1000;
    static constexpr float kTankPush = 15;
    static constexpr float kEffectLifetime = 1;

    int Lifetime = 0;  // whole seconds; 0 ends the missile in the frame it is fired
    float Speed = 80;
    float damage = 10;
    platform::Ref<platform::GameObject> collisionEffect;  // optional

    void Start() override;
    void OnCollisionEnter(const platform::Collision& collision) override;
    void OnTriggerEnter(platform::Collider& other) override;

private:
    // The rows both contacts share; true when one matched.
    bool HurtEnemySide(platform::GameObject& target, bool pushTank);
    void Impact();

    bool spent_ = false;
};

}  // namespace game
