#pragma once
// The player's half of a walking character: reads the move axes, the jump
// button and the sprint key each frame and turns them into a move vector in
// world space, relative to the camera (pushing "Vertical" walks away from the
// camera, "Horizontal" walks to its right). The ThirdPersonMotor on the same
// object walks by it.
//
// Switched off (its enabled flag, or its object inactive) it reads nothing:
// the move vector is zero and no jump is requested, so the character stands.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/input/KeyCode.h"

namespace platform {

class ThirdPersonInput : public Behaviour {
public:
    // The view the axes are relative to; empty: the main camera, and with no
    // camera at all the world axes ("Vertical" along +Z).
    Ref<Transform> cameraTransform;
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    std::string jumpButton = "Jump";
    std::string sprintKey = "LeftShift";  // a key name (KeyCode.h); empty: no sprint key
    float jumpBuffer = 0.15f;             // seconds a jump press waits for the motor

    // Whether the sprint is held this frame (the key, or an on-screen control).
    bool sprint() const { return sprint_; }

    // This frame's wish, in world space on the ground plane, length 0..1.
    const Vector3& move() const { return move_; }
    // True from a press of the jump button until the motor takes it, for at
    // most jumpBuffer seconds: a press the motor could not act on (switched
    // off, airborne) expires rather than firing a jump much later.
    bool jumpRequested() const;
    // The motor takes the pending jump request (true if there was one).
    bool ConsumeJump();
    // An on-screen jump button calls this.
    void Jump();
    // An on-screen sprint toggle calls this.
    void SetSprint(bool on) { sprintHeld_ = on; }

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    Vector3 move_{0};
    bool jump_ = false;
    bool Fresh() const;

    double jumpAt_ = 0;
    bool sprint_ = false;
    bool sprintHeld_ = false;
    KeyCode sprintCode_ = KeyCode::None;
};

}  // namespace platform
