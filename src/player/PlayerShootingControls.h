#pragma once
// The robot form's attack controller: stomp, kick ("Hurricane"), laser,
// tornado ("frontattack"), flying punch ("chrpunch"), jump forward, and the
// victory and health-gain poses. Walking is the character kit's.
//
// Every attack starter locks the attack buttons for the attack's length,
// mutes the footsteps, raises the attack on animation layer 1 (the upper-body
// layer, weight 1) and schedules the weight back to 0 when the clip is over.
// The clip calls back by name (clip events) to switch the hit volumes, land
// the stomp, switch the laser, show the tornado and play sounds.
//
// Locks are not counted: the first one to run out unlocks every button, but
// the stomp button stays locked until its cool-down overlay is full. A
// form switched off in the middle of an attack (a transformation) ends its
// lock at once, unmutes its footsteps and switches its hit volumes off, so it
// comes back ready; its delayed calls run on regardless.
//
// Its presence on the form in play marks the robot: only the robot plays a
// death animation and leaves an explosion (GameManager). Once the player's
// health is used up the robot leaves its wreck and switches itself off.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Ref.h"

namespace platform {
class Animator;
class AudioClip;
class AudioSource;
class Image;
}  // namespace platform

namespace game {

class PlayerShootingControls : public platform::Behaviour {
public:
    using ObjectRef = platform::Ref<platform::GameObject>;
    using SourceRef = platform::Ref<platform::AudioSource>;

    static constexpr float kStompFillRate = 0.5f * 0.5f;  // overlay fill per second of physics
    static constexpr float kStompRadius = 30;
    static constexpr float kStompDamage = 200;
    static constexpr float kShockWaveHeight = -8;  // world height, whatever the ground
    static constexpr float kShockWaveLifetime = 1.5f;

    ObjectRef deadPlayer;                       // wreck left in the robot's place
    platform::Ref<platform::Animator> anim;     // layer 1 is the attack layer
    ObjectRef stomp_effect;                     // the stomp's shock wave
    ObjectRef stompButton;                      // child 0: the cool-down overlay (a filled image)
    SourceRef myAudio;                          // footsteps, muted while an attack runs
    SourceRef Attack_tornado;
    std::vector<platform::Ref<platform::AudioClip>> footAudio;  // 0 right foot, 1 left foot
    std::vector<platform::Ref<platform::Image>> btnPowers;      // the attack buttons' images
    SourceRef stompNewAudio;
    SourceRef KickNewAudio;
    SourceRef PunchClip;
    ObjectRef characterpunch;  // hit volume of the flying punch and the jump attack
    ObjectRef kickCollider;    // hit volume of the kick
    bool stomp = false;        // the stomp cool-down overlay is filling
    ObjectRef _lasebeam;       // the laser beam with its hit volume
    ObjectRef TornadoEffect;

    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;

    // ---- Attack starters (the attack buttons) -----------------------------
    void StompAnim();
    void KickAnim();
    void LaserAnim();
    void flyingpunchAnim();
    void Attack_Tornado();
    void JumpForwardEffect();
    void Victoryanimation();
    void healthgainanimation();

    // ---- Clip events --------------------------------------------------------
    void StompDamage();
    void OnJumpCollider();
    void OffJumpCollider();
    void OnkickCollider();
    void OffkickCollider();
    void ActivateLaserBeam();
    void DeactivateLaserBeam();
    void Attack1();
    void falsepunchanim();
    void RightFoot();
    void LeftFoot();
    void PlayNewStompAudio();
    void PlayNewCrouchAudio();
    void PlayKickAudio();
    void PlayPunchAudio();
    // Named by clips; they do nothing.
    void StopBazForEffect() {}
    void KickCollider() {}
    void ActivateCharacterEffect() {}
    void ActivateCharacterEffect2() {}

    // ---- Delayed calls --------------------------------------------------------
    void SetLayerWeight();
    void StopStomp();
    void StopKick();
    void playstomp();
    void PlayPunch();

    // ---- Internal -------------------------------------------------------------
    void FillTimer();
    void MuteAudio();
    void UnMute();
    // Locks the attack buttons for `time` seconds of game time.
    platform::Coroutine EnableRayCastTarget(float time);

    // True while a button lock runs.
    bool locked() const { return locks_ > 0; }

private:
    // Steps (d) to (f) of every starter: layer 1 up, the parameter, the weight back later.
    void RaiseAttack(const char* trigger, float weightBack);
    void SetButtonsReceiving(bool on);
    void Lock(float time);
    platform::Image& StompOverlay() const;

    int locks_ = 0;  // lock routines running now
    bool warnedNoShaker_ = false;
};

}  // namespace game
