/*
 * Moves the panther form from the input axes and runs its attacks as flags with timed ends. Button
 * methods set a flag or an animator trigger, clip events switch the strike volumes and effects,
 * and delayed calls clear the flags again. Update reads those flags: isPunching skips the whole
 * frame, isJumping adds a push, and runattack replaces the joystick movement. OnDisable clears the
 * same flags when an attack is cut short.
 */
#include "player/PantherController.h"

#include "menus/MenuSteps.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace game {

using platform::Input;
using platform::Time;
using platform::Vector3;

namespace {

// Counted from the paw event of the clip, not from the button press.
constexpr float kStopEffectDelay = 0.5f;
// With a push of 10 units a second, the leap adds about 10 units to the normal walk.
constexpr float kLeapLength = 1;
// At 120 units a second the dash covers about 24 units.
constexpr float kDashLength = 0.2f;
constexpr float kFrontLegEffectLength = 0.5f;

// Empty entries are skipped, so an effect list may have gaps.
void SetAll(const std::vector<platform::Ref<platform::GameObject>>& objects, bool active) {
    for (const auto& object : objects)
        if (object) object->SetActive(active);
}

}  // namespace

void PantherController::Start() {
    // The volumes start closed, since a strike counts only between its On and Off clip events.
    punchcollider->SetActive(false);
    AttackpawCollider->SetActive(false);
    Jumpattackcollider->SetActive(false);
    runslider->SetFillAmount(1);
}

void PantherController::Update() {
    // A punch skips everything below, so gravity, the leap's push and the run gauge stand still
    // too. The timers started by Invoke do not depend on this method.
    if (isPunching) return;
    const float dt = Time::deltaTime();
    platform::Transform& self = *transform();
    // This shifts the transform itself, on top of what the controller moves further down.
    if (isJumping) self.Translate(Vector3(0, 0, kLeapPush * dt));

    if (runattack) {
        // A dash ignores the joystick: there is no turning, and the lunge keeps its fixed speed
        // until ReverseDogAttack clears the flag.
        moveDirection = Vector3(0, 0, kDashSpeed);
        anim->SetFloat("Walk", 3);
    } else {
        const float h = Input::GetAxis("Horizontal");
        self.Rotate(Vector3(0, h * kTurnRate * dt, 0));
        const float v = Input::GetAxis("Vertical");
        // The speed used here was chosen further down in the previous update: 10 while pushing
        // forward, otherwise 2. The field's starting value therefore counts for the first update
        // at most.
        float forward = v * speed;
        // Pushing forward while turning slows the panther: to V turning
        // right, to 3 V turning left.
        if (Input::GetAxis("Horizontal") > 0.4f && Input::GetAxis("Vertical") > 0.6f)
            forward = Input::GetAxis("Vertical");
        else if (Input::GetAxis("Horizontal") < -0.4f && Input::GetAxis("Vertical") > 0.6f)
            forward = 3 * Input::GetAxis("Vertical");
        moveDirection = Vector3(0, 0, forward);
    }
    // Until here the vector is in the panther's own axes; the controller needs it in world space,
    // along the current heading.
    moveDirection = self.TransformDirection(moveDirection);
    // The vector is rebuilt each frame, so no fall speed builds up: with gravity 10 and a frame of
    // 0.02 s this adds 0.2 units a second, a drop of 0.004. The ground snap below does the real
    // lowering.
    moveDirection.y -= gravity * dt;
    controller->Move(moveDirection * dt);

    if (Input::GetAxis("Vertical") > 0) {
        speed = 10;
    } else {
        // Letting go of forward, or pulling back, ends the run: the shield goes off and the gauge
        // turns from draining to refilling.
        if (panthershield) panthershield->SetActive(false);
        runspeed = false;
        speed = 2;
    }
    // During a dash the "Walk" value of 3 set above has to stand, so the joystick values are held
    // back.
    if (!runattack) {
        anim->SetFloat("Walk", Input::GetAxis("Vertical"));
        anim->SetFloat("Turn", Input::GetAxis("Horizontal"));
    }
    // Snapped to the ground at once when it walks off an edge; not scaled by
    // time, so it acts while the game is paused too.
    if (!controller->isGrounded() && !isJumping) controller->Move(Vector3(0, -kGroundSnap, 0));
    // Comes after the other "Walk" writes so that its value wins over the joystick's and the
    // dash's.
    if (Input::GetKey(platform::KeyCode::L)) anim->SetFloat("Walk", 2);

    // The run gauge counts frames, not seconds.
    const float fill = runslider->fillAmount();
    // A full gauge empties in about 334 frames (1 / 0.003), while refilling an empty one takes
    // about 5000 (1 / 0.0002).
    if (runspeed && fill >= 0) runslider->SetFillAmount(fill - kGaugeDrain);
    if (!runspeed && fill <= 1) runslider->SetFillAmount(fill + kGaugeRefill);
}

void PantherController::OnDisable() {
    // A form change in the middle of a punch would leave the panther frozen
    // for good (the paw event that ends the freeze never comes) and in the
    // middle of a leap with its leap button locked. It comes back free.
    isPunching = false;
    isJumping = false;
    runattack = false;
    // The flags are cleared before this test because they touch no other object.
    if (!gameObject()->isInScene()) return;  // removal: the references may be gone
    if (jumpSprite) jumpSprite->interactable = true;
    for (const ObjectRef* volume : {&punchcollider, &AttackpawCollider, &Jumpattackcollider})
        if (*volume) (*volume)->SetActive(false);
    SetAll(attackpawEffect, false);
    SetAll(jumpEffect, false);
    SetAll(frontlegtrialeffect, false);
}

// ---- Buttons ------------------------------------------------------------------

void PantherController::RightPunch() {
    // The freeze ends half a second after a RightPaw or LeftPaw event, so the clip behind this
    // trigger has to carry one of them. LeftPunch depends on it in the same way.
    isPunching = true;
    anim->SetTrigger("Right");
}

void PantherController::LeftPunch() {
    isPunching = true;
    anim->SetTrigger("Left");
}

// Unlike the punches, this trigger and the next set no flag, so the panther can walk on while the
// clip plays.
void PantherController::Attackpaw() { anim->SetTrigger("Attackpaw"); }
void PantherController::Attack() { anim->SetTrigger("Attackk"); }

void PantherController::Jump() {
    anim->SetTrigger("Jump");
    AttackForward();
}

void PantherController::AttackForward() {
    // Footsteps leave the shared source at pitch 2, so the leap sound has to set it back first.
    myAudio->pitch = 1;
    myAudio->PlayOneShot(jumpAud);
    isJumping = true;
    Invoke("StopMoving", kLeapLength);
}

void PantherController::DogAttack() {
    // Takes effect in the next Update that is not skipped by a punch; the end is timed from the
    // press.
    runattack = true;
    Invoke("ReverseDogAttack", kDashLength);
}

void PantherController::FireBullet(bool val) {
    isFire = val;
    Firing();
}

void PantherController::Firing() {
    // Every press fires a pair, whatever it says.
    for (int i = 0; i < 2; ++i) {
        // Entries 0 and 1 of the list are both needed, one for each shot of the pair.
        platform::Transform& muzzle = *Listed(bullets_spawnPoints, i, "bullets_spawnPoints");
        platform::Instantiate(*player_Bullet, muzzle.position(), muzzle.rotation());
    }
}

// ---- Clip events ------------------------------------------------------------------

void PantherController::RightPaw() { Invoke("StopEffect", kStopEffectDelay); }

void PantherController::LeftPaw() {
    engine().log().Info("Left Paw");
    Invoke("StopEffect", kStopEffectDelay);
}

void PantherController::Footstep(int index) {
    // The pitch stays at 2 after the clip has started; AttackForward sets its own before it plays.
    myAudio->pitch = 2;
    myAudio->PlayOneShot(Listed(footAudio, index, "footAudio"));
}

// The four events pick their clips by position, so the order of footAudio must not change.
void PantherController::FR() { Footstep(0); }
void PantherController::FL() { Footstep(1); }
void PantherController::BR() { Footstep(2); }
void PantherController::BL() { Footstep(3); }

// Strike sounds use the source found on the panther's own object, while myAudio is a separate
// reference that may point elsewhere. A missing source throws an error naming the object's path.
void PantherController::PlayOnOwnSource(const ClipRef& clip) {
    auto* source = gameObject()->GetComponent<platform::AudioSource>();
    if (!source) throw platform::MissingReference("no AudioSource on " + gameObject()->Path());
    source->PlayOneShot(clip);
}

void PantherController::OnAttackpaw() {
    AttackpawCollider->SetActive(true);
    // The lowered volume stays on myAudio after the strike, so later footsteps and leap sounds
    // play at 0.3 as well.
    myAudio->volume = kStrikeVolume;
    PlayOnOwnSource(punch);
    PlayOnOwnSource(punchblade);
    SetAll(attackpawEffect, true);
}

void PantherController::OffAttackpaw() {
    AttackpawCollider->SetActive(false);
    SetAll(attackpawEffect, false);
}

void PantherController::OnBoxCollider() {
    punchcollider->SetActive(true);
    myAudio->volume = kStrikeVolume;
    PlayOnOwnSource(footattack);
    SetAll(frontlegtrialeffect, true);
}

void PantherController::OffBoxCollider() {
    punchcollider->SetActive(false);
    SetAll(frontlegtrialeffect, false);
    // As the trail effects go off, this effect takes over for half a second, until frontleg hides
    // it.
    frontlegEffect->SetActive(true);
    Invoke("frontleg", kFrontLegEffectLength);
}

void PantherController::frontleg() { frontlegEffect->SetActive(false); }

void PantherController::OnJumpCollider() {
    // Locked while the strike volume is open, so the button cannot start a second leap.
    // OffJumpCollider frees it, or OnDisable if that event never comes.
    jumpSprite->interactable = false;
    Jumpattackcollider->SetActive(true);
    myAudio->volume = kStrikeVolume;
    SetAll(jumpEffect, true);
}

void PantherController::OffJumpCollider() {
    Jumpattackcollider->SetActive(false);
    jumpSprite->interactable = true;
    SetAll(jumpEffect, false);
}

MECHA_COMPONENT(PantherController) {
    using C = PantherController;
    t.Field("controller", &C::controller);
    t.Field("anim", &C::anim);
    t.Field("speed", &C::speed);
    t.Field("gravity", &C::gravity);
    t.Field("moveDirection", &C::moveDirection);
    t.Field("player_Bullet", &C::player_Bullet);
    t.Field("bullets_spawnPoints", &C::bullets_spawnPoints);
    t.Field("myAudio", &C::myAudio);
    t.Field("jumpAud", &C::jumpAud);
    t.Field("footAudio", &C::footAudio);
    t.Field("isPunching", &C::isPunching);
    t.Field("isJumping", &C::isJumping);
    t.Field("jumpSprite", &C::jumpSprite);
    t.Field("runattack", &C::runattack);
    t.Field("punchcollider", &C::punchcollider);
    t.Field("AttackpawCollider", &C::AttackpawCollider);
    t.Field("Jumpattackcollider", &C::Jumpattackcollider);
    t.Field("punch", &C::punch);
    t.Field("punchblade", &C::punchblade);
    t.Field("footattack", &C::footattack);
    t.Field("isFire", &C::isFire);
    t.Field("panthershield", &C::panthershield);
    t.Field("runslider", &C::runslider);
    t.Field("runspeed", &C::runspeed);
    t.Field("attackpawEffect", &C::attackpawEffect);
    t.Field("jumpEffect", &C::jumpEffect);
    t.Field("frontlegtrialeffect", &C::frontlegtrialeffect);
    t.Field("frontlegEffect", &C::frontlegEffect);

    t.Op("RightPunch", &C::RightPunch);
    t.Op("LeftPunch", &C::LeftPunch);
    t.Op("Attackpaw", &C::Attackpaw);
    t.Op("Attack", &C::Attack);
    t.Op("Jump", &C::Jump);
    t.Op("DogAttack", &C::DogAttack);
    t.Op("FireBullet", &C::FireBullet);
    t.Op("CheetaBoost", &C::CheetaBoost);

    // The animation clips call these by name, so a changed string also needs the clip's event
    // changed.
    t.Op("RightPaw", &C::RightPaw);
    t.Op("LeftPaw", &C::LeftPaw);
    t.Op("FR", &C::FR);
    t.Op("FL", &C::FL);
    t.Op("BR", &C::BR);
    t.Op("BL", &C::BL);
    t.Op("OnAttackpaw", &C::OnAttackpaw);
    t.Op("OffAttackpaw", &C::OffAttackpaw);
    t.Op("OnBoxCollider", &C::OnBoxCollider);
    t.Op("OffBoxCollider", &C::OffBoxCollider);
    t.Op("OnJumpCollider", &C::OnJumpCollider);
    t.Op("OffJumpCollider", &C::OffJumpCollider);

    // StopEffect, StopMoving, ReverseDogAttack and frontleg are also passed to Invoke as strings;
    // a rename has to keep both in step.
    t.Op("StopEffect", &C::StopEffect);
    t.Op("StopMoving", &C::StopMoving);
    t.Op("ReverseDogAttack", &C::ReverseDogAttack);
    t.Op("frontleg", &C::frontleg);
    t.Op("AttackForward", &C::AttackForward);
    t.Op("Firing", &C::Firing);
}

}  // namespace game
