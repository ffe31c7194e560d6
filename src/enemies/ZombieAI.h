#pragma once
// A zombie: it walks toward the player's form on the nav-mesh while the
// player is within range (`maxRange` is a squared distance), stops and
// attacks while it touches the player, bleeds when hit (between 1 and 5000
// health left) and dies with its animation at 0, paying its points once and
// being removed 3 s later. The zombie that most recently started is the
// shared `instance` the attack volumes ask whether the zombies are dead.
#include "enemies/KillSteps.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace platform {
class Animator;
class NavMeshAgent;
}  // namespace platform

namespace game {

class ZombieAI : public platform::Behaviour {
public:
    static constexpr float bloodLifetime = 2;
    static constexpr float removeDelay = 3;
    static constexpr float bleedFrom = 1, bleedUpTo = 5000;
    static constexpr int bloodPoint = 2;  // the child where blood bursts appear

    // The zombie that most recently passed its first frame.
    static inline platform::Ref<ZombieAI> instance;

    platform::Ref<platform::NavMeshAgent> agent;
    platform::Ref<platform::Animator> anim;
    platform::Ref<platform::Transform> target;
    float enemyHealth = 0;
    float maxRange = 0;  // squared distance
    platform::Ref<platform::GameObject> bloodeffect;
    int destroyPoints = 0;
    bool isInRange = true;
    bool continousAttack = false;
    bool dead = false;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const platform::Collision& collision) override;
    void OnCollisionExit(const platform::Collision& collision) override;

    void ReduceEnemyHealth(float damage);

private:
    kill::StepLog steps_;
};

}  // namespace game
