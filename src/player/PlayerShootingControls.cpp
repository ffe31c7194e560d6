/*
 * Runs a robot form's attacks, from the button press to the buttons coming back. An attack starter
 * locks the power buttons, mutes myAudio in most cases and raises the attack layer of the
 * animator; clip events then open volumes, play sounds or deal the stomp's damage, and delayed
 * calls lower the layer. The lock is a coroutine counted in locks_, while the stomp button has a
 * longer cool-down of its own, marked by stomp and advanced in FixedUpdate. OnDisable undoes a
 * lock that was cut short.
 */
#include "player/PlayerShootingControls.h"

#include "effects/ShakeObject.h"
#include "enemies/EnemyFireGroundedRobot.h"
#include "level/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/kits/weapons/DamageManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace game {

using platform::GameObject;
using platform::MissingReference;
using platform::Time;

namespace {

// The animator layer the attacks play on: its weight goes to 1 when one starts and back to 0 when
// it is over.
constexpr int kAttackLayer = 1;
constexpr float kShakePower = 0.5f;
constexpr float kShakeDuration = 0.3f;
constexpr float kStopStompDelay = 1;
constexpr float kStopKickDelay = 1.5f;
constexpr float kStompSoundDelay = 0.7f;
constexpr float kPunchSoundDelay = 0.5f;

// Null when the image's object carries no Button, which callers have to test.
platform::Button* ButtonOn(const platform::Ref<platform::Image>& image) {
    return image->gameObject()->GetComponent<platform::Button>();
}

}  // namespace

void PlayerShootingControls::Start() {
    // A robot may come without melee volumes (a level's stand-in).
    if (characterpunch) characterpunch->SetActive(false);
    if (kickCollider) kickCollider->SetActive(false);
}

void PlayerShootingControls::FixedUpdate() {
    // The cool-down advances here because FillTimer adds one fixed time step per call.
    if (stomp) FillTimer();
    if (GameManager::instance->playerHealth <= 0) {
        // The robot goes even when its wreck was left unset (named in the log).
        platform::Transform& at = *transform();
        if (deadPlayer)
            platform::Instantiate(*deadPlayer, at.position(), at.rotation());
        else
            engine().log().Warning("PlayerShootingControls on " + gameObject()->Path() + ": no deadPlayer wreck to leave");
        // The object is switched off, not destroyed. That ends these updates, so one wreck is
        // left, and it runs OnDisable, which releases a lock still held.
        gameObject()->SetActive(false);
    }
}

void PlayerShootingControls::OnDisable() {
    // A transformation in the middle of an attack stops the lock routine with
    // the object; without this the form would come back locked and silent.
    // Removal (the end of a scene) needs none of it, and its references may
    // already be gone.
    if (gameObject()->isInScene()) {
        if (characterpunch) characterpunch->SetActive(false);
        if (kickCollider) kickCollider->SetActive(false);
        if (_lasebeam) _lasebeam->SetActive(false);
    }
    // A count above zero means a lock routine was stopped before its end, so its closing steps are
    // done here instead. A stomp button still cooling down stays locked even then.
    if (locks_ > 0) {
        locks_ = 0;
        if (myAudio) UnMute();
        SetButtonsReceiving(true);
    }
}

// ---- Attack starters --------------------------------------------------------

void PlayerShootingControls::RaiseAttack(const char* trigger, float weightBack) {
    // Without this weight the clip would not show on the attack layer. StompAnim, KickAnim,
    // LaserAnim and flyingpunchAnim pass slightly less than their lock time, such as 3.2 s against
    // 3.3 s, so the layer is down before the buttons return.
    anim->SetLayerWeight(kAttackLayer, 1);
    anim->SetTrigger(trigger);
    Invoke("SetLayerWeight", weightBack);
}

void PlayerShootingControls::Lock(float time) { StartCoroutine(EnableRayCastTarget(time)); }

void PlayerShootingControls::StompAnim() {
    Lock(3.3f);
    MuteAudio();
    // Starts the cool-down in FixedUpdate and keeps the end of the lock from freeing the stomp
    // button early.
    stomp = true;
    // Child 0 is the overlay that StompOverlay looks up and FillTimer fills, so the button's first
    // child must stay that object.
    stompButton->transform().GetChild(0)->gameObject()->SetActive(true);
    RaiseAttack("Stomp", 3.2f);
}

void PlayerShootingControls::KickAnim() {
    Lock(1.3f);
    MuteAudio();
    RaiseAttack("Hurricane", 1.2f);
    // StopKick runs 1.5 s after the press, when the layer (1.2 s) and the lock (1.3 s) have
    // already ended on their own.
    Invoke("StopKick", kStopKickDelay);
}

void PlayerShootingControls::LaserAnim() {
    Lock(2.8f);
    MuteAudio();
    RaiseAttack("Laser", 2.6f);
}

void PlayerShootingControls::flyingpunchAnim() {
    Lock(1.3f);
    MuteAudio();
    RaiseAttack("chrpunch", 1.2f);
}

// Unlike the other attacks that lock the buttons, this one leaves myAudio audible.
void PlayerShootingControls::Attack_Tornado() {
    anim->SetLayerWeight(kAttackLayer, 1);
    Attack_tornado->Play();
    Lock(3);
    RaiseAttack("frontattack", 3.1f);
}

// Takes no lock and mutes nothing, so the power buttons stay usable during the jump.
void PlayerShootingControls::JumpForwardEffect() { RaiseAttack("jumpforward", 3.5f); }

void PlayerShootingControls::Victoryanimation() {
    anim->SetLayerWeight(kAttackLayer, 1);
    // This is a bool, not a trigger, so RaiseAttack cannot be used; the layer's weight is still
    // taken back by the same delayed call.
    anim->SetBool("victory", true);
    Invoke("SetLayerWeight", 2.5f);
}

void PlayerShootingControls::healthgainanimation() {
    anim->SetLayerWeight(kAttackLayer, 1);
    anim->SetBool("health", true);
    Invoke("SetLayerWeight", 2.5f);
}

// ---- Clip events --------------------------------------------------------------

void PlayerShootingControls::StompDamage() {
    // Child 3 gives the wave its x and z, while the height is fixed. Reordering the form's
    // children would move the wave.
    const platform::Vector3 foot = transform()->GetChild(3)->position();
    GameObject* wave = platform::Instantiate(*stomp_effect, {foot.x, kShockWaveHeight, foot.z},
                                             platform::math::Euler(90, 0, 0));
    platform::Destroy(wave, kShockWaveLifetime);
    // Timed from this clip event, not from the button press.
    Invoke("StopStomp", kStopStompDelay);
    // The damage sphere is centred on the robot's own position, not on the foot where the wave
    // appears.
    const std::vector<platform::Collider*> hits = platform::Physics::OverlapSphere(transform()->position(), kStompRadius);

    // The shake is a garnish: a scene whose main camera has no shaker still
    // takes the stomp's damage (named once in the log).
    platform::Camera* camera = platform::Camera::main();
    if (ShakeObject* shaker = camera ? camera->gameObject()->GetComponent<ShakeObject>() : nullptr)
        shaker->ShakeCamera(kShakePower, kShakeDuration);
    else if (!warnedNoShaker_) {
        warnedNoShaker_ = true;
        engine().log().Warning("PlayerShootingControls: the main camera has no ShakeObject; the stomp does not shake it");
    }

    for (platform::Collider* hit : hits) {
        // Tag and component are read from the collider's own object: a tagged object without the
        // matching component takes nothing, and a parent is not searched.
        GameObject& target = *hit->gameObject();
        if (target.CompareTag("Enemy"))
            if (auto* robot = target.GetComponent<EnemyFireGroundedRobot>()) robot->ReduceEnemyHealth(kStompDamage);
        if (target.CompareTag("TrafficCar"))
            if (auto* car = target.GetComponent<platform::DamageManager>())
                car->ApplyDamage(static_cast<int>(kStompDamage));
    }
}

// Clip events open and close the two strike volumes and the laser beam in pairs. OnDisable closes
// them as well, for a clip that stops before its closing event.
void PlayerShootingControls::OnJumpCollider() { characterpunch->SetActive(true); }
void PlayerShootingControls::OffJumpCollider() { characterpunch->SetActive(false); }
void PlayerShootingControls::OnkickCollider() { kickCollider->SetActive(true); }
void PlayerShootingControls::OffkickCollider() { kickCollider->SetActive(false); }
void PlayerShootingControls::ActivateLaserBeam() { _lasebeam->SetActive(true); }
void PlayerShootingControls::DeactivateLaserBeam() { _lasebeam->SetActive(false); }
void PlayerShootingControls::Attack1() { TornadoEffect->SetActive(true); }
void PlayerShootingControls::falsepunchanim() { anim->SetBool("Punch", false); }

void PlayerShootingControls::RightFoot() {
    // Both clips are required although one is played, so an incomplete list shows up at the first
    // step of either foot.
    if (footAudio.size() < 2) throw MissingReference("footAudio needs two clips (right foot, left foot)");
    myAudio->PlayOneShot(footAudio[0]);
}

void PlayerShootingControls::LeftFoot() {
    if (footAudio.size() < 2) throw MissingReference("footAudio needs two clips (right foot, left foot)");
    myAudio->PlayOneShot(footAudio[1]);
}

void PlayerShootingControls::PlayNewStompAudio() { Invoke("playstomp", kStompSoundDelay); }
// The crouch has no sound of its own.
void PlayerShootingControls::PlayNewCrouchAudio() {}
// The kick, stomp and punch sounds go through references of their own rather than myAudio, which
// the attack starters mute.
void PlayerShootingControls::PlayKickAudio() { KickNewAudio->Play(); }
void PlayerShootingControls::PlayPunchAudio() { Invoke("PlayPunch", kPunchSoundDelay); }

// ---- Delayed calls ----------------------------------------------------------------

void PlayerShootingControls::SetLayerWeight() { anim->SetLayerWeight(kAttackLayer, 0); }
// Comes one second after StompDamage and may precede the call StompAnim scheduled for 3.2 s: with
// the event at 1.5 s, the layer drops at 2.5 s.
void PlayerShootingControls::StopStomp() { anim->SetLayerWeight(kAttackLayer, 0); }

void PlayerShootingControls::StopKick() {
    // Does part of what the end of the lock and SetLayerWeight do; repeating either step changes
    // nothing once it is done.
    anim->SetLayerWeight(kAttackLayer, 0);
    UnMute();
}

void PlayerShootingControls::playstomp() { stompNewAudio->Play(); }
void PlayerShootingControls::PlayPunch() { PunchClip->Play(); }

// ---- Internal -------------------------------------------------------------------------

platform::Image& PlayerShootingControls::StompOverlay() const {
    GameObject& overlay = *stompButton->transform().GetChild(0)->gameObject();
    auto* image = overlay.GetComponent<platform::Image>();
    // Throws with the overlay's path, so a button set up without the image can be found by name.
    if (!image) throw MissingReference("the stomp button's overlay " + overlay.Path() + " has no Image");
    return *image;
}

void PlayerShootingControls::FillTimer() {
    platform::Image& overlay = StompOverlay();
    // The image clamps to 0..1, so the fill lands on exactly 1.
    overlay.SetFillAmount(overlay.fillAmount() + Time::fixedDeltaTime() * kStompFillRate);
    if (overlay.fillAmount() == 1.0f) {
        // Ends the calls from FixedUpdate and lets SetButtonsReceiving treat the stomp button like
        // the others again.
        stomp = false;
        // Gives back what SetButtonsReceiving held back during the cool-down. Button and image are
        // each optional.
        if (auto* button = stompButton->GetComponent<platform::Button>()) button->interactable = true;
        if (auto* image = stompButton->GetComponent<platform::Image>()) image->raycastTarget = true;
        overlay.gameObject()->SetActive(false);
        // Emptied for the next stomp, because StompAnim shows the overlay without resetting its
        // fill.
        overlay.SetFillAmount(0);
    }
}

// Muting leaves the source running, so footstep events during an attack still play, only unheard.
void PlayerShootingControls::MuteAudio() { myAudio->mute = true; }
void PlayerShootingControls::UnMute() { myAudio->mute = false; }

void PlayerShootingControls::SetButtonsReceiving(bool on) {
    for (const auto& image : btnPowers) {
        // The list may have gaps.
        if (!image) continue;
        // The end of a lock leaves the stomp button to its cool-down, which
        // outlasts the stomp's own lock: it is freed when the overlay is full.
        if (on && stomp && stompButton && image->gameObject() == stompButton.get()) continue;
        // Both switches are set together: the image stops catching the pointer, and the button, if
        // there is one, stops reacting.
        image->raycastTarget = on;
        if (platform::Button* button = ButtonOn(image)) button->interactable = on;
    }
}

// The part before the wait takes the lock and the part after it releases it. If the object is
// switched off during the wait, the second part does not run; OnDisable then sees locks_ above
// zero and makes the same release, so a change to one belongs in the other too.
platform::Coroutine PlayerShootingControls::EnableRayCastTarget(float time) {
    ++locks_;
    SetButtonsReceiving(false);
    co_await platform::WaitForSeconds{time};
    locks_ = 0;
    UnMute();
    // After a stomp this frees the other buttons at 3.3 s, while the stomp button waits for
    // FillTimer.
    SetButtonsReceiving(true);
}

MECHA_COMPONENT(PlayerShootingControls) {
    using C = PlayerShootingControls;
    t.Field("deadPlayer", &C::deadPlayer);
    t.Field("anim", &C::anim);
    t.Field("stomp_effect", &C::stomp_effect);
    t.Field("stompButton", &C::stompButton);
    t.Field("myAudio", &C::myAudio);
    t.Field("Attack_tornado", &C::Attack_tornado);
    t.Field("footAudio", &C::footAudio);
    t.Field("btnPowers", &C::btnPowers);
    t.Field("stompNewAudio", &C::stompNewAudio);
    t.Field("KickNewAudio", &C::KickNewAudio);
    t.Field("PunchClip", &C::PunchClip);
    t.Field("characterpunch", &C::characterpunch);
    t.Field("kickCollider", &C::kickCollider);
    t.Field("stomp", &C::stomp);
    t.Field("_lasebeam", &C::_lasebeam);
    t.Field("TornadoEffect", &C::TornadoEffect);

    t.Op("StompAnim", &C::StompAnim);
    t.Op("KickAnim", &C::KickAnim);
    t.Op("LaserAnim", &C::LaserAnim);
    t.Op("flyingpunchAnim", &C::flyingpunchAnim);
    t.Op("Attack_Tornado", &C::Attack_Tornado);
    t.Op("JumpForwardEffect", &C::JumpForwardEffect);
    t.Op("Victoryanimation", &C::Victoryanimation);
    t.Op("healthgainanimation", &C::healthgainanimation);

    // The methods that animation clips call are listed under the names the clips use, so a changed
    // string breaks its event.
    t.Op("StompDamage", &C::StompDamage);
    t.Op("OnJumpCollider", &C::OnJumpCollider);
    t.Op("OffJumpCollider", &C::OffJumpCollider);
    t.Op("OnkickCollider", &C::OnkickCollider);
    t.Op("OffkickCollider", &C::OffkickCollider);
    t.Op("ActivateLaserBeam", &C::ActivateLaserBeam);
    t.Op("DeactivateLaserBeam", &C::DeactivateLaserBeam);
    t.Op("Attack1", &C::Attack1);
    t.Op("falsepunchanim", &C::falsepunchanim);
    t.Op("RightFoot", &C::RightFoot);
    t.Op("LeftFoot", &C::LeftFoot);
    t.Op("PlayNewStompAudio", &C::PlayNewStompAudio);
    t.Op("PlayNewCrouchAudio", &C::PlayNewCrouchAudio);
    t.Op("PlayKickAudio", &C::PlayKickAudio);
    t.Op("PlayPunchAudio", &C::PlayPunchAudio);
    t.Op("StopBazForEffect", &C::StopBazForEffect);
    t.Op("KickCollider", &C::KickCollider);
    t.Op("ActivateCharacterEffect", &C::ActivateCharacterEffect);
    t.Op("ActivateCharacterEffect2", &C::ActivateCharacterEffect2);

    // These five names are also passed to Invoke as strings, and a rename has to change both
    // places.
    t.Op("SetLayerWeight", &C::SetLayerWeight);
    t.Op("StopStomp", &C::StopStomp);
    t.Op("StopKick", &C::StopKick);
    t.Op("playstomp", &C::playstomp);
    t.Op("PlayPunch", &C::PlayPunch);
}

}  // namespace game
