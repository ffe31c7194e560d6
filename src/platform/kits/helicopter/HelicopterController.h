#pragma once
// A flight model for a Rigidbody: the helicopter form, and the dragon while
// it flies. The rotor's lift cancels gravity, so with no input the craft
// hovers: a released climb (or a fall the controller takes over) is braked,
// and the altitude where it comes to rest is held. Lift
// input climbs or sinks at up to climbSpeed; the yaw axis turns the craft
// about the vertical at up to turnSpeed; the pitch axis tilts it forward or
// back and so sets its forward speed, up to maxSpeed (half that backwards).
// Speeds change at `acceleration`, so the craft eases in and out.
//
// Lift input comes from the control panel's up and down buttons (SetLift)
// or the keyboard axis `liftAxis`, whichever is pushed further. The visual
// model, a child set in `model`, pitches with the pitch input and banks into
// turns; the body itself stays upright (freeze its X and Z rotation).
//
// With the engine off (StopEngine) there is no lift: the craft falls and
// drifts as physics has it. Switched off (its enabled flag, or its object
// inactive) the controller does nothing at all and the body is physics'
// alone, so another mover (the character kit) can take the object over.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace platform {

class Rigidbody;

class HelicopterController : public Behaviour {
public:
    Ref<Rigidbody> body;        // empty: the Rigidbody of this object
    Ref<Transform> model;       // the visual that tilts; empty: no tilt shown
    bool engineOn = true;
    float maxSpeed = 20.0f;            // forward, metres per second at full pitch
    float acceleration = 8.0f;         // horizontal, metres per second squared
    float climbSpeed = 6.0f;           // metres per second at full lift input
    float verticalAcceleration = 12.0f;
    float turnSpeed = 60.0f;           // degrees per second at full yaw input
    float altitudeHold = 2.0f;         // per second: how firmly the held altitude is kept
    float maxPitchAngle = 15.0f;       // model tilt at full pitch, degrees
    float maxBankAngle = 25.0f;        // model roll at full yaw, degrees
    float tiltSmoothing = 4.0f;        // per second
    std::string yawAxis = "Horizontal";
    std::string pitchAxis = "Vertical";
    std::string liftAxis = "Lift";     // defined on E (up) and Q (down) when the input layer lacks it

    // The control panel's lift: -1 (down) .. 1 (up); kept until set again.
    void SetLift(float value);
    void StartEngine();
    void StopEngine();

    float liftInput() const { return lift_; }
    // Speed along the craft's heading, metres per second.
    float forwardSpeed() const;
    // The altitude the craft holds while no lift input is given.
    float holdAltitude() const { return holdAltitude_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;

private:
    float Axis(const std::string& name) const;

    float lift_ = 0;
    float holdAltitude_ = 0;
    bool holding_ = false;
    float pitchTilt_ = 0, bankTilt_ = 0;
    bool warnedNoBody_ = false;
};

}  // namespace platform
