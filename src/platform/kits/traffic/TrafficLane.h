#pragma once
// One lane of the city's roads: an ordered chain of waypoints that traffic
// cars drive from first to last. The waypoints are `points` (in the lane
// object's own space) or, with `points` empty, the lane object's children in
// child order, read where they stand now, so waypoints placed as objects in
// the scene can be moved.
//
// At the last waypoint a car takes one of `nextLanes` (picked at random, so
// junctions spread the traffic) or, with none, starts over at the first
// waypoint when `loop` is set, or stops there.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace platform {

class Random;

class TrafficLane : public Behaviour {
public:
    std::vector<Vector3> points;           // local to this object; empty: the children
    bool loop = false;
    std::vector<Ref<TrafficLane>> nextLanes;

    int waypointCount() const;
    // Waypoint i in world space; throws std::out_of_range past the end.
    Vector3 Waypoint(int index) const;
    // The lane a car takes at the end of this one: a connected lane, this one
    // when it loops, or nullptr when the lane just ends.
    TrafficLane* NextLane(Random& random) const;
    // The waypoint nearest to `position` (0 for an empty lane).
    int NearestWaypoint(const Vector3& position) const;

    void Awake() override;
};

}  // namespace platform
