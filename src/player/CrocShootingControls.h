#pragma once
// The crocodile form: it walks itself on the input layer's axes (turning at
// 30 degrees a second) and fires its twin guns and twin missiles while the
// "FireBullets" and "FireMissile" buttons are held. Each pair sets the clock
// mark and then adds the rate again, so a held button fires a pair every
// two rates: bullets every 0.4 s, missiles every 1 s with the defaults. Its
// sweep has a 10 s cool-down shown as a filling overlay on the sweep button
// (child 1); flame and charge switch their volumes on for 1.25 s, and the
// charge takes the crocodile's own box collider off until then. Off the
// ground it falls with a speed that grows by `gravity` each second.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {
class Animator;
class BoxCollider;
class CharacterController;
}  // namespace platform

namespace game {

class CrocShootingControls : public platform::Behaviour {
public:
    using ObjectRef = platform::Ref<platform::GameObject>;

    static constexpr float kTurnRate = 30;          // degrees per second at full deflection
    static constexpr float kSweepFillRate = 0.1f;   // overlay fill per second
    static constexpr float kFlashLifetime = 1;

    platform::Ref<platform::CharacterController> controller;  // own object's when unset
    platform::Ref<platform::Animator> anim;                   // own object's when unset
    float speed = 100;
    float gravity = 10;
    float missileRate = 0.5f;
    float nextFireTime = 0;
    float nextFireTimeSound = 0;
    float fireRateSound = 0.2f;
    ObjectRef flame;
    ObjectRef sweep;  // template
    ObjectRef charge;
    ObjectRef player_Bullet;
    ObjectRef bulletEffect;
    ObjectRef missile;
    ObjectRef missileEffect;
    std::vector<ObjectRef> bullet_shells;                                 // 0 and 1
    std::vector<platform::Ref<platform::Transform>> bullets_spawnPoints;  // 0 and 1
    platform::Vector3 moveDirection{0};
    bool sweeptimer = false;
    ObjectRef sweepButton;  // child 1: the cool-down overlay

    void Start() override;
    void Update() override;

    // ---- Buttons ----------------------------------------------------------
    void Sweep();
    void Flame();
    void Charge();

    // ---- Clip events and delayed calls -------------------------------------
    void ChargeDamage();
    void SweepDamage();
    void FlameDamage();
    void DisableEffects();
    void FillTimer();

private:
    // One pair from the two muzzles with their flashes, and a shake.
    void FirePair(const ObjectRef& shot, const ObjectRef& flash, float shakePower);
    platform::BoxCollider& Body() const;

    float fallSpeed_ = 0;  // downward, units per second
};

}  // namespace game
