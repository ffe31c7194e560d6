/*
 * Drives an enemy car that chases the player and shoots at close range. Update feeds the player's
 * position to the navigation agent; when the player enters the trigger the agent is switched off,
 * and while contact lasts the car turns to the target and fires. Leaving the trigger hands control
 * back to the agent. CanFire and the delayed NextFireReady space out the shots.
 */
#include "enemies/EnemyCarAI.h"

#include "enemies/KillSteps.h"
#include "level/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/kits/minimap/LookAtTarget.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"

namespace game {

namespace {
constexpr int kLookAtWheels = 2;  // the first two children of the wheel animator's object
}

void EnemyCarAI::Awake() {
    // The first car to wake takes the shared pointer; later ones leave it alone while it is set.
    if (!instance) instance = this;
    // Taken at creation: a car spawned with the player already in its range
    // meets the player in a physics step before its first frame.
    Navigator = GetComponent<platform::NavMeshAgent>();
}

void EnemyCarAI::Start() { SetTarget(); }

void EnemyCarAI::SetTarget() {
    // Picks the form that is active at this moment and keeps it; following another form takes a
    // new call. With none active the target is null, which Update and OnTriggerStay check for.
    platform::GameObject* form = kill::ActivePlayer();
    TargetPlayer = form ? &form->transform() : nullptr;
}

void EnemyCarAI::Update() {
    platform::NavMeshAgent* nav = Navigator.get();
    platform::Transform* target = TargetPlayer.get();
    if (nav && nav->isOnNavMesh() && target && target->gameObject()->activeInHierarchy())
        nav->SetDestination(target->position());
}

bool EnemyCarAI::Engages(const platform::Collider& other) const {
    return isActiveAndEnabled() && other.gameObject()->CompareTag("Player");
}

// The animator and the LookAtTarget components are switched in opposition, so only one of them
// turns the wheels at a time: the animator while driving, the look-at while standing. A droid
// skips this.
void EnemyCarAI::SteerWheels(bool driving) {
    if (droid) return;
    steps_.Run(*this, "FrontWheelAnimator", [&] {
        FrontWheelAnimator->SetEnabled(driving);
        platform::Transform& wheels = FrontWheelAnimator->gameObject()->transform();
        for (int i = 0; i < kLookAtWheels; ++i) {
            auto* look = kill::Child(wheels, i).gameObject()->GetComponent<platform::LookAtTarget>();
            if (!look) throw platform::MissingReference("no LookAtTarget on " + wheels.GetChild(i)->Path());
            look->SetEnabled(!driving);
        }
    });
}

void EnemyCarAI::OnTriggerEnter(platform::Collider& other) {
    if (!Engages(other)) return;
    Navigator->SetEnabled(false);
    SteerWheels(false);
}

void EnemyCarAI::OnTriggerStay(platform::Collider& other) {
    if (!Engages(other)) return;
    // Comes before the CanFire check, so the car keeps facing the target between shots.
    if (platform::Transform* target = TargetPlayer.get()) transform()->LookAt(target->position());
    else return;  // no form to fire at
    if (!CanFire) return;
    // Cleared before launching, so the next contact step cannot fire again. The rate is a delay in
    // seconds: at 2, shots are at least 2 s apart.
    CanFire = false;
    Invoke("NextFireReady", EnemyMissileFireRate);
    GunAnimator->SetTrigger("FireGun");
    const platform::Transform& at = *EnemyMissileLocation;
    platform::Instantiate(*EnemyMissile, at.position(), at.rotation());
    if (auto* source = GetComponent<platform::AudioSource>()) source->PlayOneShot(raysound);
}

void EnemyCarAI::OnTriggerExit(platform::Collider& other) {
    if (!Engages(other)) return;
    Navigator->SetEnabled(true);
    SteerWheels(true);
}

void EnemyCarAI::NextFireReady() { CanFire = true; }

MECHA_COMPONENT(EnemyCarAI) {
    t.Field("Navigator", &EnemyCarAI::Navigator);
    t.Field("TargetPlayer", &EnemyCarAI::TargetPlayer);
    t.Field("CanFire", &EnemyCarAI::CanFire);
    t.Field("EnemyMissile", &EnemyCarAI::EnemyMissile);
    t.Field("EnemyMissileLocation", &EnemyCarAI::EnemyMissileLocation);
    t.Field("EnemyMissileFireRate", &EnemyCarAI::EnemyMissileFireRate);
    t.Field("GunAnimator", &EnemyCarAI::GunAnimator);
    t.Field("FrontWheelAnimator", &EnemyCarAI::FrontWheelAnimator);
    t.Field("raysound", &EnemyCarAI::raysound);
    t.Field("droid", &EnemyCarAI::droid);
    t.Op("SetTarget", &EnemyCarAI::SetTarget);
    // Invoke finds the method by this string; without a match CanFire would stay false after the
    // first shot.
    t.Op("NextFireReady", &EnemyCarAI::NextFireReady);
}

}  // namespace game
