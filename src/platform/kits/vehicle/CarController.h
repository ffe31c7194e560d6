#pragma once
// A drivable car on Bullet's raycast vehicle: the object's Rigidbody (with
// its colliders) is the chassis, and four wheels hang from it on springs,
// each a ray cast down from its suspension mount. Wheels, in order:
// 0 front left, 1 front right, 2 rear left, 3 rear right; the mounts sit at
// (±trackWidth/2, mountHeight, ±wheelBase/2) in the car's own space (+Z is
// the front, +X the right side).
//
// Each physics step the car takes its driver's wish -- throttle -1..1
// (negative: reverse), steering -1..1 (positive: right) and the brake -- and
// turns it into engine force, steering angle and brakes:
//   - throttle forward while rolling backwards (or reverse while rolling
//     forwards) brakes first; the engine drives only below maxSpeed forwards
//     and maxReverseSpeed backwards;
//   - with neither throttle nor brake the car rolls out on coastBrakeForce;
//   - the steering angle follows the wish at steerSpeed degrees per second.
// The wish comes from the axes "Vertical" and "Horizontal", the brake button
// and the on-screen controls (readInput on), or from SetDriveInput.
// Forces are totals for the car, in newtons: the engine's is shared among
// the driven wheels, the brakes' among all four.
//
// The wheel models (wheelModels, same order; empty entries allowed) are
// posed each frame from the simulated wheels: suspension travel, steering
// and spin.
//
// Switched off (object deactivated or component disabled) the car leaves
// the physics world and forgets its motion. It may be moved while off; when
// switched on again it starts where its transform now stands, at rest, its
// wheels hanging fresh.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

class btRaycastVehicle;
class btRigidBody;
struct btVehicleRaycaster;

namespace platform {

class Rigidbody;
class CarControlCanvas;

class CarController : public Behaviour {
public:
    CarController();
    ~CarController() override;

    // Drive.
    float maxMotorForce = 6000;     // newtons at full throttle
    float reverseForceRatio = 0.5f;  // share of maxMotorForce in reverse
    float maxBrakeForce = 12000;    // newtons at full brake
    float coastBrakeForce = 600;    // newtons when rolling out
    float maxSpeed = 30;            // metres per second forwards
    float maxReverseSpeed = 8;      // metres per second backwards
    bool frontWheelDrive = false;
    bool rearWheelDrive = true;
    float maxSteerAngle = 30;       // degrees of the front wheels at full lock
    float steerSpeed = 120;         // degrees per second

    // Wheels and suspension.
    float wheelRadius = 0.4f;
    float wheelBase = 2.6f;            // front axle to rear axle
    float trackWidth = 1.6f;           // left wheel to right wheel
    float mountHeight = 0.0f;          // height of the suspension mounts in the car's space
    float suspensionRestLength = 0.35f;
    float suspensionStiffness = 30;    // spring rate per unit of car mass (1/s²)
    float suspensionCompression = 0.3f;  // damping while compressing, share of critical
    float suspensionDamping = 0.5f;      // damping while extending, share of critical
    float maxSuspensionTravel = 0.25f;   // metres either way from rest
    float maxSuspensionForce = 30000;    // newtons per wheel
    float frictionSlip = 2.0f;           // tyre grip (friction coefficient)
    float rollInfluence = 0.1f;          // 0: side forces at the road (no body roll) .. 1: at the hub

    // Wheel models: front left, front right, rear left, rear right.
    std::vector<Ref<Transform>> wheelModels;

    // Driver.
    bool readInput = true;
    std::string throttleAxis = "Vertical";
    std::string steerAxis = "Horizontal";
    std::string brakeButton = "Jump";  // empty: no brake button
    Ref<CarControlCanvas> controls;    // on-screen controls, optional

    // The wish for the next steps when readInput is off (clamped to -1..1).
    void SetDriveInput(float throttle, float steer, bool brake);

    // State.
    float speed() const;     // m/s along the car's forward axis (negative: backwards)
    float speedKmh() const { return speed() * 3.6f; }
    float steerAngle() const { return steerAngle_; }  // degrees, positive right
    float engineForce() const { return engineForce_; }
    float brakeForce() const { return brakeForce_; }
    int wheelsOnGround() const;
    bool hasVehicle() const { return vehicle_ != nullptr; }
    Rigidbody* body() const;

    void OnEnable() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void ReadDriver();
    bool EnsureVehicle();
    void CheckLayout();
    void BuildVehicle(btRigidBody& chassis);
    void RemoveVehicle();
    void ApplyTuning();
    void Forget();

    std::unique_ptr<btVehicleRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    btRigidBody* chassis_ = nullptr;
    float throttle_ = 0, steer_ = 0;
    bool brake_ = false;
    float steerAngle_ = 0, engineForce_ = 0, brakeForce_ = 0;
};

}  // namespace platform
