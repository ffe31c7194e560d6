#pragma once
// The panther form ("Lemo"): it walks itself on the joystick axes, turning at
// 40 degrees a second, snapping to the ground when airborne and not leaping,
// and runs its paw strikes, punches (which freeze it), leap (a forward push
// for 1 s), dash (a 120 units a second lunge for 0.2 s) and twin shots. The
// clips switch its three strike volumes and their effects by name.
//
// Switched off in the middle of a punch or leap (a form change), it lets go:
// the freeze and the leap end, the strike volumes and their effects go off
// and the leap button is usable again, so the panther comes back free.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {
class Animator;
class AudioClip;
class AudioSource;
class Button;
class CharacterController;
class Image;
}  // namespace platform

namespace game {

class PantherController : public platform::Behaviour {
public:
    using ObjectRef = platform::Ref<platform::GameObject>;
    using ClipRef = platform::Ref<platform::AudioClip>;

    static constexpr float kTurnRate = 40;        // degrees per second at full deflection
    static constexpr float kLeapPush = 10;        // units per second along its forward
    static constexpr float kDashSpeed = 120;
    static constexpr float kGroundSnap = 5;       // one frame's drop when airborne
    static constexpr float kStrikeVolume = 0.3f;  // footstep source volume after a strike
    static constexpr float kGaugeDrain = 0.003f;  // run gauge per frame
    static constexpr float kGaugeRefill = 0.0002f;

    platform::Ref<platform::CharacterController> controller;
    platform::Ref<platform::Animator> anim;
    float speed = 100;
    float gravity = 10;
    platform::Vector3 moveDirection{0};
    ObjectRef player_Bullet;
    std::vector<platform::Ref<platform::Transform>> bullets_spawnPoints;  // 0 and 1
    platform::Ref<platform::AudioSource> myAudio;
    ClipRef jumpAud;
    std::vector<ClipRef> footAudio;  // front right, front left, back right, back left
    bool isPunching = false;
    bool isJumping = false;
    platform::Ref<platform::Button> jumpSprite;
    bool runattack = false;
    ObjectRef punchcollider;
    ObjectRef AttackpawCollider;
    ObjectRef Jumpattackcollider;
    ClipRef punch, punchblade, footattack;
    bool isFire = false;
    ObjectRef panthershield;
    platform::Ref<platform::Image> runslider;
    bool runspeed = false;
    std::vector<ObjectRef> attackpawEffect, jumpEffect, frontlegtrialeffect;
    ObjectRef frontlegEffect;

    void Start() override;
    void Update() override;
    void OnDisable() override;

    // ---- Buttons ----------------------------------------------------------
    void RightPunch();
    void LeftPunch();
    void Attackpaw();
    void Attack();
    void Jump();
    void DogAttack();
    void FireBullet(bool val);
    void CheetaBoost(bool) {}  // a boost button's entry; boosting is not wired to anything

    // ---- Clip events -------------------------------------------------------
    void RightPaw();
    void LeftPaw();
    void FR();
    void FL();
    void BR();
    void BL();
    void OnAttackpaw();
    void OffAttackpaw();
    void OnBoxCollider();
    void OffBoxCollider();
    void OnJumpCollider();
    void OffJumpCollider();

    // ---- Delayed calls -------------------------------------------------------
    void StopEffect() { isPunching = false; }
    void StopMoving() { isJumping = false; }
    void ReverseDogAttack() { runattack = false; }
    void frontleg();
    void AttackForward();
    void Firing();

private:
    void Footstep(int index);
    void PlayOnOwnSource(const ClipRef& clip);
};

}  // namespace game
