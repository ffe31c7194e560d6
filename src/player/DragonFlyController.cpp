/*
 * Hands one object back and forth between two movement systems. Start sets up walking,
 * FlyingDragon and WalkDragon change the mode, and all three use SetFlightControls to enable one
 * system and disable the other. No field records the mode: it lives in the enabled flags, the
 * body's settings and the animator. The attack methods do not check it, so the button sets swapped
 * here decide which attack can be reached.
 */
#include "player/DragonFlyController.h"

#include "level/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/kits/character/ThirdPersonInput.h"
#include "platform/kits/character/ThirdPersonMotor.h"
#include "platform/kits/helicopter/HelicopterControlPanel.h"
#include "platform/kits/helicopter/HelicopterController.h"
#include "platform/kits/weapons/MissileLauncher.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"

namespace game {

namespace {

// Seconds from an attack until UnWeightLayer takes the ground-fire layer back to weight 0.
constexpr float kAttackLength = 1.5f;

}  // namespace

// Sets walking mode whatever state the controls were saved in. Drag, constraints, layer weights
// and flyButton are not touched here, so they keep their initial values until the first take-off.
void DragonFlyController::Start() {
    for (const ObjectRef& control : flycontrol) control->SetActive(false);
    Flyfire->SetActive(false);
    groundfire->SetActive(true);
    // It starts on foot, where the motor moves it.
    dragonrigidbody->isKinematic = true;
    SetFlightControls(false);
}

// With `flying` true, input, motor and capsule go off while the body's other colliders and the
// helicopter pair come on; false is the exact reverse.
void DragonFlyController::SetFlightControls(bool flying) {
    vinput->SetEnabled(!flying);
    vcontroller->SetEnabled(!flying);
    // On foot the walking capsule meets the world, in the air the body's own
    // colliders do; never both, or the capsule would run into the body it
    // overlaps and slide off along it.
    for (platform::Collider* collider : dragonrigidbody->gameObject()->GetComponents<platform::Collider>())
        collider->SetEnabled(collider->isCharacterController() ? !flying : flying);
    helicontroller->SetEnabled(flying);
    helicontrolpanel->SetEnabled(flying);
}

void DragonFlyController::FlyingDragon() {
    dragonanim->SetLayerWeight(kFlyLayer, 1);
    dragonanim->SetBool("Fly", true);
    platform::Rigidbody& body = *dragonrigidbody;
    // Air settings: drag slows the body once nothing drives it, and freezing X and Z leaves
    // physics only the turn about Y, so a bump cannot tip the dragon over.
    body.drag = 1;
    body.angularDrag = 4;
    body.constraints = platform::FreezeRotationX | platform::FreezeRotationZ;
    body.isKinematic = false;  // the flight model flies a dynamic body
    // Comes after the body is made dynamic, so the flight model is not enabled on a kinematic
    // body.
    SetFlightControls(true);
    flyButton->SetActive(false);
    for (const ObjectRef& control : flycontrol) control->SetActive(true);
    Flyfire->SetActive(true);
    GameManager::instance->SpawnEnemyCarAi();
    groundfire->SetActive(false);
}

// Gives everything FlyingDragon changed its walking value again, apart from the enemy it spawned.
void DragonFlyController::WalkDragon() {
    dragonanim->SetBool("Fly", false);
    dragonanim->SetLayerWeight(kFlyLayer, 0);
    platform::Rigidbody& body = *dragonrigidbody;
    body.drag = 0;
    body.angularDrag = 0.05f;
    body.constraints = platform::FreezeRotation;
    // Speed is cleared while the body is still dynamic, so no flight motion is left over for the
    // next take-off.
    body.velocity = platform::Vector3(0);
    body.isKinematic = true;  // back on the motor
    SetFlightControls(false);
    flyButton->SetActive(true);
    for (const ObjectRef& control : flycontrol) control->SetActive(false);
    Flyfire->SetActive(false);
    groundfire->SetActive(true);
}

// The layer needs weight before its clip can show, so it is raised along with the trigger and
// lowered 1.5 s later.
void DragonFlyController::GroundAttack() {
    dragonanim->SetLayerWeight(kGroundFireLayer, 1);
    dragonanim->SetTrigger("fire");
    Invoke("UnWeightLayer", kAttackLength);
}

// In the air the flying layer already has weight 1 from FlyingDragon, so setting it changes
// nothing. The delayed call lowers any ground-fire pose still raised from before take-off.
void DragonFlyController::GroundAttack_2() {
    dragonanim->SetLayerWeight(kFlyLayer, 1);
    dragonanim->SetTrigger("flyfire");
    Invoke("UnWeightLayer", kAttackLength);
}

// Only the ground-fire layer: the flying layer stays as the mode has it.
void DragonFlyController::UnWeightLayer() { dragonanim->SetLayerWeight(kGroundFireLayer, 0); }

// The roar plays once per press, while firing goes on until pointup, so each press must be paired
// with a release.
void DragonFlyController::pointdownfire() {
    dragonsource->PlayOneShot(dragonroar);
    fire->StartFiring();
}

void DragonFlyController::pointup() { fire->StopFiring(); }

void DragonFlyController::DragonWalk() { walksource->PlayOneShot(walksound); }
void DragonFlyController::DragonFly() { dragonflysource->PlayOneShot(dragonfly); }

MECHA_COMPONENT(DragonFlyController) {
    using C = DragonFlyController;
    t.Field("dragonanim", &C::dragonanim);
    t.Field("dragonrigidbody", &C::dragonrigidbody);
    t.Field("vinput", &C::vinput);
    t.Field("vcontroller", &C::vcontroller);
    t.Field("helicontroller", &C::helicontroller);
    t.Field("helicontrolpanel", &C::helicontrolpanel);
    t.Field("flyButton", &C::flyButton);
    t.Field("flycontrol", &C::flycontrol);
    t.Field("fire", &C::fire);
    t.Field("groundfire", &C::groundfire);
    t.Field("Flyfire", &C::Flyfire);
    t.Field("walksource", &C::walksource);
    t.Field("walksound", &C::walksound);
    t.Field("dragonsource", &C::dragonsource);
    t.Field("dragonroar", &C::dragonroar);
    t.Field("dragonflysource", &C::dragonflysource);
    t.Field("dragonfly", &C::dragonfly);

    t.Op("FlyingDragon", &C::FlyingDragon);
    t.Op("WalkDragon", &C::WalkDragon);
    t.Op("GroundAttack", &C::GroundAttack);
    t.Op("GroundAttack_2", &C::GroundAttack_2);
    t.Op("pointdownfire", &C::pointdownfire);
    t.Op("pointup", &C::pointup);
    t.Op("DragonWalk", &C::DragonWalk);
    t.Op("DragonFly", &C::DragonFly);
    // Registered under the same name that the two attacks pass to Invoke; rename them together.
    t.Op("UnWeightLayer", &C::UnWeightLayer);
}

}  // namespace game
