/*
 * Drives the crocodile each frame: Update handles the two held weapons, then turning, walking and
 * falling, then the sweep cool-down. Sweep, Flame and Charge start an animation and leave the rest
 * to later calls, which end in DisableEffects. That method is shared: it switches off both volumes
 * and restores the box collider whichever attack asked for it. The sweep button and its overlay
 * show the cool-down, and `sweeptimer` tells Update to go on filling.
 */
#include "player/CrocShootingControls.h"

#include "effects/ShakeObject.h"
#include "common/ComponentOf.h"
#include "menus/MenuSteps.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace game {

using platform::Input;
using platform::Time;
using platform::Vector3;

namespace {

constexpr float kShakeLength = 0.25f;
constexpr float kBulletShake = 0.1f;
constexpr float kMissileShake = 0.25f;
constexpr float kSweepDamageDelay = 0.5f;
constexpr float kSweepEffectsOff = 0.5f;
constexpr float kSweepLifetime = 4;
constexpr float kFlameDelay = 1.5f;
constexpr float kEffectLength = 1.25f;

// Finds the overlay by position, as the button's second child, so reordering the button's children
// breaks the sweep. A missing child is reported with the button's path.
platform::GameObject& Overlay(const platform::Ref<platform::GameObject>& sweepButton) {
    platform::Transform* child = sweepButton->transform().GetChild(1);
    if (!child) throw platform::MissingReference("the sweep button " + sweepButton->Path() + " has no overlay at child 1");
    return *child->gameObject();
}

platform::Image& OverlayImage(const platform::Ref<platform::GameObject>& sweepButton) {
    platform::GameObject& overlay = Overlay(sweepButton);
    auto* image = overlay.GetComponent<platform::Image>();
    if (!image) throw platform::MissingReference("the sweep overlay " + overlay.Path() + " has no Image");
    return *image;
}

}  // namespace

// References already set are kept. Update uses both without a check, so each must be set or
// present on this object.
void CrocShootingControls::Start() {
    if (!controller) controller = gameObject()->GetComponent<platform::CharacterController>();
    if (!anim) anim = gameObject()->GetComponent<platform::Animator>();
}

platform::BoxCollider& CrocShootingControls::Body() const {
    auto* box = gameObject()->GetComponent<platform::BoxCollider>();
    if (!box) throw platform::MissingReference("no BoxCollider on " + gameObject()->Path());
    return *box;
}

// The shake is skipped when there is no main camera or it has no ShakeObject, but both spawn
// points are needed. Flashes are destroyed after kFlashLifetime; the shots get no lifetime here.
void CrocShootingControls::FirePair(const ObjectRef& shot, const ObjectRef& flash, float shakePower) {
    if (platform::Camera* camera = platform::Camera::main())
        if (auto* shaker = camera->gameObject()->GetComponent<ShakeObject>()) shaker->ShakeCamera(shakePower, kShakeLength);
    for (int i = 0; i < 2; ++i) {
        const platform::Transform& at = *Listed(bullets_spawnPoints, i, "bullets_spawnPoints");
        platform::Instantiate(*shot, at.position(), at.rotation());
    }
    for (int i = 0; i < 2; ++i) {
        const platform::Transform& at = *Listed(bullets_spawnPoints, i, "bullets_spawnPoints");
        platform::Destroy(platform::Instantiate(*flash, at.position(), at.rotation()), kFlashLifetime);
    }
}

void CrocShootingControls::Update() {
    const float now = Time::time();
    if (Input::GetButton("FireBullets")) {
        for (int i = 0; i < 2; ++i) Listed(bullet_shells, i, "bullet_shells")->SetActive(true);
        if (now > nextFireTimeSound + fireRateSound) {
            // With a rate of 0.2, a pair fired at 1.0 s leaves the mark at 1.2, so the test next
            // passes after 1.4.
            nextFireTimeSound = now;
            FirePair(player_Bullet, bulletEffect, kBulletShake);
            nextFireTimeSound += fireRateSound;
        }
    } else {
        for (int i = 0; i < 2; ++i) Listed(bullet_shells, i, "bullet_shells")->SetActive(false);
    }
    if (Input::GetButton("FireMissile") && now > nextFireTime + missileRate) {
        nextFireTime = now;
        FirePair(missile, missileEffect, kMissileShake);
        nextFireTime += missileRate;
    }

    const float dt = Time::deltaTime();
    platform::Transform& self = *transform();
    self.Rotate(Vector3(0, Input::GetAxis("Horizontal") * kTurnRate * dt, 0));
    // Taken after the turn, so the walk follows this frame's heading. Half deflection at speed 100
    // gives 50 units per second along it.
    moveDirection = self.TransformDirection(Vector3(0, 0, Input::GetAxis("Vertical") * speed));
    // The fall speed grows while airborne: a motion rebuilt every frame with
    // one frame's gravity would let the crocodile drift down from a roof at
    // a fraction of a metre a second. On the ground it is one frame's worth.
    if (controller->isGrounded()) fallSpeed_ = 0;
    // Added after the reset, so a grounded frame still presses down a little. With gravity 10 and
    // frames of 0.02 s that is 0.2, and 50 airborne frames add 10.
    fallSpeed_ += gravity * dt;
    moveDirection.y -= fallSpeed_;
    // The frame time enters the fall twice: above it turns gravity into speed, here it turns speed
    // into distance.
    controller->Move(moveDirection * dt);
    anim->SetFloat("Walk", Input::GetAxis("Vertical") * speed);
    if (sweeptimer) FillTimer();
}

void CrocShootingControls::FillTimer() {
    platform::Image& overlay = OverlayImage(sweepButton);
    // The image clamps to 0..1, so the fill lands on exactly 1.
    overlay.SetFillAmount(overlay.fillAmount() + Time::deltaTime() * kSweepFillRate);
    if (overlay.fillAmount() == 1.0f) {
        sweeptimer = false;
        ComponentOf<platform::Button>(sweepButton).interactable = true;
        overlay.gameObject()->SetActive(false);
        // Emptied for the next Sweep, which shows the overlay again without resetting its fill.
        overlay.SetFillAmount(0);
    }
}

void CrocShootingControls::Sweep() {
    sweeptimer = true;
    // Keeps the button from being pressed again until FillTimer has filled the overlay.
    ComponentOf<platform::Button>(sweepButton).interactable = false;
    Overlay(sweepButton).SetActive(true);
    anim->SetTrigger("Sweep");
    Invoke("SweepDamage", kSweepDamageDelay);
    const platform::Transform& self = *transform();
    platform::Destroy(platform::Instantiate(*sweep, self.position(), self.rotation()), kSweepLifetime);
}

// Only schedules the clean-up: 0.5 s after the press plus 0.5 s here, DisableEffects runs 1 s
// after Sweep.
void CrocShootingControls::SweepDamage() { Invoke("DisableEffects", kSweepEffectsOff); }

// The volume comes on 1.5 s after the press, through FlameDamage, and goes off 1.25 s later, at
// 2.75 s.
void CrocShootingControls::Flame() {
    anim->SetTrigger("Flame");
    Invoke("FlameDamage", kFlameDelay);
}

void CrocShootingControls::FlameDamage() {
    flame->SetActive(true);
    Invoke("DisableEffects", kEffectLength);
}

// Does not schedule ChargeDamage, which has to be called from outside, as a registered operation.
// The collider comes back only through DisableEffects, which ChargeDamage schedules.
void CrocShootingControls::Charge() {
    Body().SetEnabled(false);
    anim->SetTrigger("Charge");
}

void CrocShootingControls::ChargeDamage() {
    charge->SetActive(true);
    Invoke("DisableEffects", kEffectLength);
}

void CrocShootingControls::DisableEffects() {
    flame->SetActive(false);
    charge->SetActive(false);
    Body().SetEnabled(true);
}

MECHA_COMPONENT(CrocShootingControls) {
    using C = CrocShootingControls;
    t.Field("controller", &C::controller);
    t.Field("anim", &C::anim);
    t.Field("speed", &C::speed);
    t.Field("gravity", &C::gravity);
    t.Field("missileRate", &C::missileRate);
    t.Field("nextFireTime", &C::nextFireTime);
    t.Field("nextFireTimeSound", &C::nextFireTimeSound);
    t.Field("fireRateSound", &C::fireRateSound);
    t.Field("flame", &C::flame);
    t.Field("sweep", &C::sweep);
    t.Field("charge", &C::charge);
    t.Field("player_Bullet", &C::player_Bullet);
    t.Field("bulletEffect", &C::bulletEffect);
    t.Field("missile", &C::missile);
    t.Field("missileEffect", &C::missileEffect);
    t.Field("bullet_shells", &C::bullet_shells);
    t.Field("bullets_spawnPoints", &C::bullets_spawnPoints);
    t.Field("moveDirection", &C::moveDirection);
    t.Field("sweeptimer", &C::sweeptimer);
    t.Field("sweepButton", &C::sweepButton);

    t.Op("Sweep", &C::Sweep);
    t.Op("Flame", &C::Flame);
    t.Op("Charge", &C::Charge);
    t.Op("ChargeDamage", &C::ChargeDamage);
    t.Op("SweepDamage", &C::SweepDamage);
    t.Op("FlameDamage", &C::FlameDamage);
    t.Op("DisableEffects", &C::DisableEffects);
    t.Op("FillTimer", &C::FillTimer);
}

}  // namespace game
