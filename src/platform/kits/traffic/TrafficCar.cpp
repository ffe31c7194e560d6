/*
 * Drives a car along the waypoints of a lane and from lane to lane. Each fixed step picks a target
 * waypoint, derives a wanted speed from the turn, the end of the road and any obstacle ahead, then
 * moves speed, heading and position towards these within their limits. SetLane and Advance
 * maintain the lane and waypoint index that the step reads. Once OnWrecked has run, the step does
 * nothing and physics has the body.
 */
#include "platform/kits/traffic/TrafficCar.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/kits/traffic/TrafficLane.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

namespace {

constexpr float kSlowestTurnShare = 0.3f;  // the speed kept in a hairpin, as a share of cruise

// Degrees about the vertical axis: 0 along +z and 90 along +x. Height is ignored.
float Heading(const Vector3& v) { return std::atan2(v.x, v.z) * math::kRad2Deg; }

}  // namespace

void TrafficCar::Awake() {
    GameObject& car = *gameObject();
    if (car.tag == "Untagged") car.tag = kTag;
    else if (car.tag != kTag)
        engine().log().Warning("TrafficCar " + car.Path() + ": tagged \"" + car.tag + "\", not \"" + kTag +
                               "\"; weapons will not treat it as traffic");
    // Kinematic, because FixedUpdate sets the pose itself and forces must not move the car as
    // well.
    if (Rigidbody* rb = GetComponent<Rigidbody>()) rb->isKinematic = true;
}

void TrafficCar::Start() {
    // A lane assigned through SetLane before Start is kept; the fields apply only if nothing has
    // placed the car.
    if (!placed_) SetLane(lane.get(), startWaypoint);
}

// A negative waypoint means the nearest one. Without a lane or waypoints the car brakes and
// stands. Clearing arrived_ lets a car parked at the end of a road drive again.
void TrafficCar::SetLane(TrafficLane* newLane, int waypoint) {
    lane = newLane;
    placed_ = true;
    arrived_ = false;
    if (!newLane || newLane->waypointCount() == 0) {
        waypoint_ = 0;
        return;
    }
    if (waypoint >= newLane->waypointCount()) {
        engine().log().Warning("TrafficCar " + gameObject()->Path() + ": start waypoint " + std::to_string(waypoint) +
                               " is past the end of lane " + newLane->gameObject()->Path() + " (" +
                               std::to_string(newLane->waypointCount()) + " waypoints); starting at the nearest");
        waypoint = -1;
    }
    waypoint_ = waypoint >= 0 ? waypoint : newLane->NearestWaypoint(transform()->position());
}

void TrafficCar::OnWrecked() {
    wrecked_ = true;
    speed_ = 0;
    if (Rigidbody* rb = GetComponent<Rigidbody>()) {
        rb->isKinematic = false;
        rb->velocity = rb->angularVelocity = Vector3(0);
    }
}

// Needs a lane to be set. With no lane to follow, the index stays on the last waypoint and
// arrived_ holds the car there.
void TrafficCar::Advance() {
    TrafficLane* current = lane.get();
    if (++waypoint_ < current->waypointCount()) return;
    if (TrafficLane* next = current->NextLane(engine().random())) {
        lane = next;
        waypoint_ = 0;
    } else {
        waypoint_ = current->waypointCount() - 1;
        arrived_ = true;
    }
}

// The speed from which braking at `deceleration` stops the car in `gap` metres.
float TrafficCar::StoppingSpeed(float gap) const {
    // From v² = 2ad: a deceleration of 4 and a gap of 8 allow 8 m/s. A gap of zero or less gives
    // 0.
    return gap > 0 ? std::sqrt(2.0f * std::max(0.0f, deceleration) * gap) : 0.0f;
}

// Returns the distance from the bumper to the first hit that is not part of this car, or -1 for a
// clear road. It relies on the hits being ordered nearest first. A distance of 0 is a real hit,
// hence the >= 0 test in the caller.
float TrafficCar::SenseAhead() const {
    const Transform& t = *transform();
    const Vector3 forward = t.forward();
    const Vector3 from = t.position() + forward * bumper + Vector3(0, sensorHeight, 0);
    const Rigidbody* own = GetComponent<Rigidbody>();
    for (const RaycastHit& hit :
         engine().System<PhysicsWorld>().RaycastAll(from, forward, sensorRange, ~0, QueryTriggers::Ignore)) {
        if ((own && hit.rigidbody == own) || hit.transform->IsChildOf(&t) || hit.transform == &t) continue;
        return hit.distance;
    }
    return -1;
}

void TrafficCar::FixedUpdate() {
    if (wrecked_) return;
    TrafficLane* current = lane.get();
    const float step = Time::deltaTime();
    Transform& t = *transform();

    float wanted = 0, turn = 0;
    Vector3 target = t.position();
    if (current && current->waypointCount() > 0 && !arrived_) {
        target = current->Waypoint(waypoint_);
        Vector3 flat = target - t.position();
        flat.y = 0;
        if (glm::length(flat) < arriveDistance) {
            Advance();
            // Read through lane, not current, since Advance may have switched lanes.
            target = lane->Waypoint(waypoint_);
            flat = target - t.position();
            flat.y = 0;
        }
        if (!arrived_ && glm::length(flat) > math::kEpsilon) {
            turn = math::DeltaAngle(Heading(t.forward()), Heading(flat));
            // A 45 degree turn halves cruise speed, and from 63 degrees the 0.3 floor holds. On a
            // final waypoint the braking gap ends half of arriveDistance short of it, which is
            // inside the radius that marks arrival.
            wanted = cruiseSpeed * std::max(kSlowestTurnShare, 1.0f - std::fabs(turn) / 90.0f);
            // The last waypoint of a lane that leads nowhere: come to a stop on it.
            if (waypoint_ == lane->waypointCount() - 1 && !lane->loop && lane->nextLanes.empty())
                wanted = std::min(wanted, StoppingSpeed(glm::length(flat) - arriveDistance * 0.5f));
        }
    }

    obstacle_ = SenseAhead();
    // With an obstacle at 10 and a stopDistance of 4, braking is planned over 6; closer than
    // stopDistance the wanted speed is 0.
    if (obstacle_ >= 0) wanted = std::min(wanted, StoppingSpeed(obstacle_ - stopDistance));
    speed_ = math::MoveTowards(speed_, wanted, (wanted > speed_ ? acceleration : deceleration) * step);

    // Turn at most turnSpeed this step, then move along the new heading,
    // climbing or falling towards the waypoint's height.
    const float yaw = math::Clamp(turn, -turnSpeed * step, turnSpeed * step);
    const Quaternion rotation = math::AngleAxis(yaw, math::kUp) * t.rotation();
    Vector3 move = rotation * math::kForward * (speed_ * step);
    const float dy = target.y - t.position().y;
    // Replaces any vertical part of the heading. The climb is capped by the distance driven this
    // step, so a standing car does not change height.
    move.y = math::Clamp(dy, -std::fabs(speed_) * step, std::fabs(speed_) * step);
    const Vector3 position = t.position() + move;
    // An active body is moved through physics; otherwise the transform is set directly.
    if (Rigidbody* rb = GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) {
        rb->MovePosition(position);
        rb->MoveRotation(rotation);
    } else {
        t.SetPositionAndRotation(position, rotation);
    }
}

MECHA_COMPONENT(TrafficCar) {
    t.Field("lane", &TrafficCar::lane);
    t.Field("startWaypoint", &TrafficCar::startWaypoint);
    t.Field("cruiseSpeed", &TrafficCar::cruiseSpeed);
    t.Field("acceleration", &TrafficCar::acceleration);
    t.Field("deceleration", &TrafficCar::deceleration);
    t.Field("turnSpeed", &TrafficCar::turnSpeed);
    t.Field("arriveDistance", &TrafficCar::arriveDistance);
    t.Field("sensorRange", &TrafficCar::sensorRange);
    t.Field("stopDistance", &TrafficCar::stopDistance);
    t.Field("sensorHeight", &TrafficCar::sensorHeight);
    t.Field("bumper", &TrafficCar::bumper);
    t.Op("OnWrecked", &TrafficCar::OnWrecked);
}

}  // namespace platform
