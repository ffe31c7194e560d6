#pragma once
// The legs of a walking character: walks the object's CharacterController
// by the ThirdPersonInput on the same object, turns it towards the way it
// walks, jumps and falls under gravity. Everything moves through
// CharacterController::Move, so walls, steps and slopes are the capsule's.
//
// Switched off (its enabled flag) the character stands exactly where it is:
// no walking, turning or falling, so another mover (a flight model) can take
// the object over. A jump pressed in the air waits briefly for the landing.
// Attack code that must hold the character still for a moment, with gravity
// still acting, locks it instead: LockMovement(seconds), or StopMoving() /
// ResumeMoving().
//
// When the object has an Animator, the motor sets the parameters its
// controller has among forwardParameter (float, 0..1 walking, above 1
// sprinting), turnParameter (float -1..1), onGroundParameter (bool) and
// jumpParameter (a float gets the vertical speed, a trigger fires at
// take-off, a bool is set while airborne); names the controller lacks are
// left alone.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace platform {

class Animator;
class CharacterController;
class ThirdPersonInput;

class ThirdPersonMotor : public Behaviour {
public:
    float moveSpeed = 4.0f;            // metres per second at full input
    float moveSpeedMultiplier = 1.0f;  // the game's scaling of moveSpeed
    float sprintMultiplier = 1.6f;     // while the input's sprint is held
    float turnSpeed = 540.0f;          // degrees per second towards the walking direction
    float jumpSpeed = 6.0f;            // upward speed at take-off, metres per second
    float gravityMultiplier = 1.0f;    // of the physics world's gravity
    float groundStickSpeed = 2.0f;     // downward speed kept on the ground, so slopes down stay walked on
    bool canJump = true;

    Ref<Animator> animator;  // empty: the Animator of this object, if any
    std::string forwardParameter = "Forward";
    std::string turnParameter = "Turn";
    std::string onGroundParameter = "OnGround";
    std::string jumpParameter = "Jump";

    // Holds the character still (gravity still acts) for `seconds`; a longer
    // lock already running is kept.
    void LockMovement(float seconds);
    // Holds it still until ResumeMoving.
    void StopMoving();
    void ResumeMoving();
    bool movementLocked() const;

    bool isGrounded() const { return grounded_; }
    // Of the last frame's motion, metres per second.
    Vector3 velocity() const { return velocity_; }
    float verticalSpeed() const { return verticalSpeed_; }

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Animate(float forward, float turn, bool tookOff);

    Ref<CharacterController> controller_;
    Ref<ThirdPersonInput> input_;
    Vector3 velocity_{0};
    float verticalSpeed_ = 0;
    bool grounded_ = false;
    bool stopped_ = false;
    double lockedUntil_ = -1;
    bool warnedNoController_ = false;
};

}  // namespace platform
