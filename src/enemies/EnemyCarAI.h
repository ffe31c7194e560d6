#pragma once
// An enemy car. It drives after the player's form on the nav-mesh; when the
// player enters its trigger range it stops, turns toward the player and fires
// a missile every `EnemyMissileFireRate` seconds, and it drives on when the
// player gets away. The first car created is the `instance` a form change
// re-aims at the new form; the other cars keep their old target and wait
// where it was last seen.
//
// A car whose target form was removed (the car form's wreck) has no target:
// it holds its course and its fire. A disabled car (its health switched it
// off at death) ignores every contact, so a dead car never fires.
#include "enemies/KillSteps.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace platform {
class Animator;
class NavMeshAgent;
}  // namespace platform

namespace game {

class EnemyCarAI : public platform::Behaviour {
public:
    // First created wins; a removed car counts as none.
    static inline platform::Ref<EnemyCarAI> instance;

    platform::Ref<platform::NavMeshAgent> Navigator;
    platform::Ref<platform::Transform> TargetPlayer;  // what the car chases and faces
    bool CanFire = true;
    platform::Ref<platform::GameObject> EnemyMissile;
    platform::Ref<platform::Transform> EnemyMissileLocation;
    float EnemyMissileFireRate = 0;
    platform::Ref<platform::Animator> GunAnimator;
    platform::Ref<platform::Animator> FrontWheelAnimator;
    platform::Ref<platform::AudioClip> raysound;
    bool droid = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerStay(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

    // Takes the player's form in play as the new target.
    void SetTarget();
    void NextFireReady();

private:
    // The contact is with the player and this car is switched on.
    bool Engages(const platform::Collider& other) const;
    // Front wheels animated while driving, turned toward the target by their
    // look-at components while engaging. A wheel object short of its two
    // look-at children is logged once.
    void SteerWheels(bool driving);
    kill::StepLog steps_;
};

}  // namespace game
