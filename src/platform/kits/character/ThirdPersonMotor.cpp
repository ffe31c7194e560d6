/*
 * Each frame reads the input component's wish, turns the body towards it, works out a vertical
 * speed and makes one combined move through the character controller. The ground state that move
 * reports decides whether the next frame may jump, sticks to the ground or falls. Locks suppress
 * walking and jumping but leave the vertical part running. The animator is fed last, from the
 * results of the same frame.
 */
#include "platform/kits/character/ThirdPersonMotor.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/kits/character/ThirdPersonInput.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

namespace {
// The type of a parameter the animator's controller has, or false without one.
bool ParameterType(const Animator& anim, const std::string& name, AnimatorParameterType& type) {
    // On a false return type is left unset, so callers must test the result before reading it.
    if (name.empty()) return false;
    const AnimatorController* c = anim.controller.get();
    if (!c) return false;
    const int i = c->FindParameter(name);
    if (i < 0) return false;
    type = c->parameters[static_cast<std::size_t>(i)].type;
    return true;
}
}  // namespace

void ThirdPersonMotor::LockMovement(float seconds) {
    // Takes the later end time: a 2 s lock made at 10 s ends at 12 s, and a 0.5 s lock added at 11
    // s does not shorten it. Negative durations count as zero.
    lockedUntil_ = std::max(lockedUntil_, engine().time().time + std::max(0.0f, seconds));
}

void ThirdPersonMotor::StopMoving() { stopped_ = true; }

// Ends a timed lock as well as a StopMoving, whichever is holding the character.
void ThirdPersonMotor::ResumeMoving() {
    stopped_ = false;
    lockedUntil_ = -1;
}

bool ThirdPersonMotor::movementLocked() const { return stopped_ || engine().time().time < lockedUntil_; }

void ThirdPersonMotor::Start() {
    controller_ = GetComponent<CharacterController>();
    input_ = GetComponent<ThirdPersonInput>();
    if (!animator) animator = GetComponent<Animator>();
}

void ThirdPersonMotor::OnEnable() {
    verticalSpeed_ = 0;
    grounded_ = false;  // find the ground again before the first jump
}

// Sends the animator a standing pose, since no Update will refresh it while disabled. Locks are
// not cleared here and carry over to the next enable.
void ThirdPersonMotor::OnDisable() {
    velocity_ = Vector3{0};
    verticalSpeed_ = 0;
    if (animator) Animate(0, 0, false);
}

void ThirdPersonMotor::Update() {
    const float dt = engine().time().deltaTime;
    // A frame without elapsed time is skipped, because the velocity below divides by dt.
    if (dt <= 0) return;
    if (!controller_) controller_ = GetComponent<CharacterController>();
    CharacterController* cc = controller_.get();
    if (!cc || !cc->isActiveAndEnabled()) {
        if (!warnedNoController_)
            engine().log().Warning("ThirdPersonMotor on " + gameObject()->Path() +
                                   ": no enabled CharacterController on the object; the character stands still");
        warnedNoController_ = true;
        return;
    }
    // Re-arms the warning, so losing the controller again later is reported again.
    warnedNoController_ = false;

    if (!input_) input_ = GetComponent<ThirdPersonInput>();
    ThirdPersonInput* in = input_.get();
    const bool reading = in && in->isActiveAndEnabled();
    Vector3 wish = reading ? in->move() : Vector3{0};
    const bool sprinting = reading && in->sprint();
    const bool locked = movementLocked();
    bool jump = false;
    if (reading && in->jumpRequested()) {
        if (locked) in->ConsumeJump();  // a press during a lock is dropped, not saved for later
        else if (grounded_ && canJump) jump = in->ConsumeJump();
        // Airborne, the press waits (briefly) for the landing.
    }
    if (locked) wish = Vector3{0};
    // The controller gets its vertical motion from verticalSpeed_ alone.
    wish.y = 0;

    const float sprintFactor = sprinting ? sprintMultiplier : 1.0f;
    const Vector3 walk = wish * (moveSpeed * moveSpeedMultiplier * sprintFactor);

    // Turn towards the walking direction at turnSpeed.
    float turn = 0;
    if (glm::length(wish) > 1e-3f) {
        const float yaw = transform()->eulerAngles().y;
        // The arguments are x then z, so that +Z is yaw 0 and +X is yaw 90, matching a rotation
        // about the vertical axis.
        const float target = std::atan2(wish.x, wish.z) * math::kRad2Deg;
        // Measured before the rotation below, as a share of a quarter turn: 45 degrees still to go
        // gives 0.5, and 90 or more gives 1.
        turn = math::Clamp(math::DeltaAngle(yaw, target) / 90.0f, -1.0f, 1.0f);
        // Setting only yaw also keeps the body upright, dropping any pitch or roll left by another
        // mover.
        transform()->SetRotation(math::Euler(0, math::MoveTowardsAngle(yaw, target, turnSpeed * dt), 0));
    }

    // Vertical speed: take-off, ground stick or gravity.
    const float gravity = engine().System<PhysicsWorld>().gravity().y * gravityMultiplier;
    bool tookOff = false;
    if (jump) {
        verticalSpeed_ = jumpSpeed;
        // Gravity is not added in the take-off frame, so the first step uses the full jumpSpeed.
        tookOff = true;
    } else if (grounded_ && verticalSpeed_ <= 0) {
        verticalSpeed_ = -groundStickSpeed;
    } else {
        verticalSpeed_ += gravity * dt;
    }

    const Vector3 before = transform()->position();
    const int flags = cc->Move(Vector3{walk.x, verticalSpeed_, walk.z} * dt);
    grounded_ = cc->isGrounded();
    // Landing discards the speed built up in the fall; otherwise walking off the next ledge would
    // start at that speed.
    if (grounded_ && verticalSpeed_ < 0) verticalSpeed_ = -groundStickSpeed;
    if ((flags & CollidedAbove) && verticalSpeed_ > 0) verticalSpeed_ = 0;  // head against a ceiling
    // Taken from the distance really covered, so walking against a wall reads as slow or zero
    // rather than as the requested speed.
    velocity_ = (transform()->position() - before) / dt;

    // At full input this passes 1 for walking and, with a sprintMultiplier of 1.6, 1.6 for
    // sprinting; moveSpeed does not affect it.
    Animate(glm::length(wish) * sprintFactor, turn, tookOff);
}

void ThirdPersonMotor::Animate(float forward, float turn, bool tookOff) {
    Animator* anim = animator.get();
    if (!anim) return;
    AnimatorParameterType type;
    if (ParameterType(*anim, forwardParameter, type) && type == AnimatorParameterType::Float)
        anim->SetFloat(forwardParameter, forward);
    if (ParameterType(*anim, turnParameter, type) && type == AnimatorParameterType::Float)
        anim->SetFloat(turnParameter, turn);
    if (ParameterType(*anim, onGroundParameter, type) && type == AnimatorParameterType::Bool)
        anim->SetBool(onGroundParameter, grounded_);
    // The jump parameter may have different types, so its declared type selects what is sent. An
    // Int is left untouched.
    if (ParameterType(*anim, jumpParameter, type)) {
        switch (type) {
            case AnimatorParameterType::Float: anim->SetFloat(jumpParameter, grounded_ ? 0.0f : verticalSpeed_); break;
            case AnimatorParameterType::Trigger:
                if (tookOff) anim->SetTrigger(jumpParameter);
                break;
            case AnimatorParameterType::Bool: anim->SetBool(jumpParameter, !grounded_); break;
            case AnimatorParameterType::Int: break;
        }
    }
}

}  // namespace platform

using platform::ThirdPersonMotor;
MECHA_COMPONENT(ThirdPersonMotor) {
    t.Field("moveSpeed", &ThirdPersonMotor::moveSpeed);
    t.Field("moveSpeedMultiplier", &ThirdPersonMotor::moveSpeedMultiplier);
    t.Field("sprintMultiplier", &ThirdPersonMotor::sprintMultiplier);
    t.Field("turnSpeed", &ThirdPersonMotor::turnSpeed);
    t.Field("jumpSpeed", &ThirdPersonMotor::jumpSpeed);
    t.Field("gravityMultiplier", &ThirdPersonMotor::gravityMultiplier);
    t.Field("groundStickSpeed", &ThirdPersonMotor::groundStickSpeed);
    t.Field("canJump", &ThirdPersonMotor::canJump);
    t.Field("animator", &ThirdPersonMotor::animator);
    t.Field("forwardParameter", &ThirdPersonMotor::forwardParameter);
    t.Field("turnParameter", &ThirdPersonMotor::turnParameter);
    t.Field("onGroundParameter", &ThirdPersonMotor::onGroundParameter);
    t.Field("jumpParameter", &ThirdPersonMotor::jumpParameter);
    t.Op("LockMovement", &ThirdPersonMotor::LockMovement);
    t.Op("StopMoving", &ThirdPersonMotor::StopMoving);
    t.Op("ResumeMoving", &ThirdPersonMotor::ResumeMoving);
    // Later than the input's -20, so the wish and jump request read here belong to the current
    // frame.
    t.Priority(-10);
}
