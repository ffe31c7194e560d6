#pragma once
// A route over the nav-mesh: its corner points, start to end, and how far it
// got. Reuse one object across queries: its storage is kept between them.
#include <vector>

#include "platform/core/Math.h"

namespace platform {

enum class NavMeshPathStatus {
    PathComplete,  // reaches the target
    PathPartial,   // ends at the reachable point nearest the target
    PathInvalid,   // no route: an end off the mesh, or no mesh
};

struct NavMeshPath {
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
    // Length along the corners.
    float Length() const {
        float d = 0;
        for (std::size_t i = 1; i < corners.size(); ++i) d += glm::length(corners[i] - corners[i - 1]);
        return d;
    }
};

}  // namespace platform
