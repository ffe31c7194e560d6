#pragma once
// A car of the city's traffic. It drives its lane's waypoints in order at
// `cruiseSpeed`, turning towards the next one at up to `turnSpeed` degrees
// per second and easing off in sharp turns. A ray from its front bumper
// looks `sensorRange` metres ahead: anything solid there (another car, the
// player, a wall) slows it, down to a stop `stopDistance` metres short of
// it (braking as hard as `deceleration` allows, no harder), and it drives on
// once the way is clear. At the end of a lane it takes
// the lane the lane leads to (see TrafficLane), or stops for good.
//
// The car drives its Rigidbody kinematically (it sets isKinematic when it
// wakes): it pushes what it runs into and is not pushed about. Its object is
// tagged "TrafficCar" (an untagged object gets the tag when the car wakes),
// which is how weapons and hit volumes tell it apart; its health is the
// weapons kit's DamageManager beside it. When that wrecks the car (the
// "OnWrecked" message) it stops driving for good, and its body turns
// dynamic so the wreck settles and can be shoved.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace platform {

class Rigidbody;
class TrafficLane;

class TrafficCar : public Behaviour {
public:
    Ref<TrafficLane> lane;
    int startWaypoint = -1;       // the first waypoint driven to; -1: the nearest one
    float cruiseSpeed = 8;        // m/s
    float acceleration = 3;       // m/s²
    float deceleration = 8;       // m/s² when slowing or stopping
    float turnSpeed = 90;         // degrees per second
    float arriveDistance = 1.5f;  // a waypoint closer than this counts as reached
    float sensorRange = 12;       // metres looked ahead
    float stopDistance = 3;       // gap kept to what is ahead
    float sensorHeight = 0.5f;    // above the car's origin
    float bumper = 2.2f;          // from the car's origin to its front, where the ray starts

    static constexpr const char* kTag = "TrafficCar";

    int waypoint() const { return waypoint_; }  // index of the waypoint driven to
    float currentSpeed() const { return speed_; }
    // Distance to the nearest solid thing ahead within sensorRange, or a negative value.
    float obstacleDistance() const { return obstacle_; }
    bool isWrecked() const { return wrecked_; }
    // True once the car reached the end of a lane that leads nowhere.
    bool hasArrived() const { return arrived_; }

    // Puts the car on a lane, heading for `waypoint` (-1: the nearest one).
    void SetLane(TrafficLane* lane, int waypoint = -1);
    void OnWrecked();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    float SenseAhead() const;
    float StoppingSpeed(float gap) const;
    void Advance();

    int waypoint_ = 0;
    float speed_ = 0;
    float obstacle_ = -1;
    bool wrecked_ = false;
    bool arrived_ = false;
    bool placed_ = false;
};

}  // namespace platform
