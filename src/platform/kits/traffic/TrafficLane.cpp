/*
 * Resolves a lane's waypoints to world space and answers the questions a car on it has: where a
 * waypoint is, which one is nearest and which lane follows. Waypoint() and NearestWaypoint() rest
 * on waypointCount(), which picks the source, points or children, on every call, so edits at run
 * time take effect at once. Awake() only warns about gaps in the setup; NextLane() copes with them
 * by itself.
 */
#include "platform/kits/traffic/TrafficLane.h"

#include <limits>
#include <stdexcept>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace platform {

int TrafficLane::waypointCount() const {
    return points.empty() ? transform()->childCount() : static_cast<int>(points.size());
}

Vector3 TrafficLane::Waypoint(int index) const {
    if (index < 0 || index >= waypointCount())
        throw std::out_of_range("TrafficLane " + gameObject()->Path() + ": no waypoint " + std::to_string(index) +
                                " (it has " + std::to_string(waypointCount()) + ")");
    if (points.empty()) return transform()->GetChild(index)->position();
    return transform()->TransformPoint(points[static_cast<std::size_t>(index)]);
}

// Connected lanes come before loop: a looping lane with a usable connection does not repeat. Empty
// references and lanes without waypoints are dropped first, so a car is not sent to a lane it
// cannot drive.
TrafficLane* TrafficLane::NextLane(Random& random) const {
    std::vector<TrafficLane*> open;
    for (const Ref<TrafficLane>& lane : nextLanes)
        if (TrafficLane* l = lane.get(); l && l->waypointCount() > 0) open.push_back(l);
    if (!open.empty()) return open[static_cast<std::size_t>(random.Range(0, static_cast<int>(open.size())))];
    return loop ? const_cast<TrafficLane*>(this) : nullptr;
}

// The strict comparison keeps the lower index when two waypoints are equally near.
int TrafficLane::NearestWaypoint(const Vector3& position) const {
    int best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i < waypointCount(); ++i)
        if (const float d = math::Distance(Waypoint(i), position); d < bestDistance) best = i, bestDistance = d;
    return best;
}

void TrafficLane::Awake() {
    if (waypointCount() == 0)
        engine().log().Warning("TrafficLane " + gameObject()->Path() +
                               ": no waypoints (neither points nor children); cars on it stand still");
    for (std::size_t i = 0; i < nextLanes.size(); ++i)
        if (!nextLanes[i])
            engine().log().Warning("TrafficLane " + gameObject()->Path() + ": nextLanes element " + std::to_string(i) +
                                   " is empty; cars never take it");
}

MECHA_COMPONENT(TrafficLane) {
    t.Field("points", &TrafficLane::points);
    t.Field("loop", &TrafficLane::loop);
    t.Field("nextLanes", &TrafficLane::nextLanes);
}

}  // namespace platform
