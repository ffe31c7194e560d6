#pragma once
// A ground gunner: it walks by its animation's root motion ("WalkSpeed"),
// and while the player is in range it faces the player and fires a volley
// from every muzzle each `fireRate` seconds. `maxRange` is compared with the
// squared distance. Killed, it pays its points; a gunner whose first child
// is its spark effect falls apart; it plays its death and is removed 2 s
// later.
//
// While there is no player's form (the car's wreck was removed) the gunner
// has no target: it holds its fire, and it never turns its canvas toward a
// target it has not set yet. The kill is paid once.
#include <vector>

#include "enemies/KillSteps.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace platform {
class Animator;
class Rigidbody;
class Slider;
}  // namespace platform

namespace game {

class EnemyFireGrounded : public platform::Behaviour {
public:
    static constexpr float stopMovementDelay = 7;
    static constexpr float removeDelay = 2;

    platform::Ref<platform::GameObject> bullet;
    platform::Ref<platform::Transform> target;
    std::vector<platform::Ref<platform::Transform>> bulletSpawnLocation;
    float fireRate = 0;
    float maxRange = 0;  // squared distance
    float enemyHealth = 0;
    platform::Ref<platform::GameObject> mainCanvas;
    platform::Ref<platform::Slider> healthSlider;
    platform::Ref<platform::Animator> anime;
    int destroyPoints = 0;
    bool lockToY = true;
    bool triggerAnime = true;
    bool startFire = false;
    bool isInRange = false;
    float nextFireTime = 0;
    bool dead = false;
    platform::Ref<platform::Rigidbody> rb;

    void Start() override;
    void Update() override;
    void OnAnimatorMove() override;

    void ReduceEnemyHealth(float damage);
    void StartAnimation();
    void StopAnimation();
    void StopMovement();
    // Lets the model fall apart: every body among its children turns dynamic
    // and every box volume among them solid.
    void Explode();

private:
    void SetFire(bool fire);
    kill::StepLog steps_;
};

}  // namespace game
