#pragma once
// Queries on the running engine's nav-mesh, as game code calls them. The mesh is
// built from the scene's static geometry on first use (see NavMeshSystem).
//
// Points given to a query are first put on the mesh: the nearest mesh point
// within NavMeshSettings::queryExtents (a half box, 3 m across and 5 m up or
// down by default). A point with no mesh that near makes the query fail.
#include "platform/core/Math.h"
#include "platform/nav/NavMeshPath.h"

namespace platform {

struct NavMeshHit {
    Vector3 position{0};
    Vector3 normal{0};
    float distance = 0;
    int mask = 0;  // area bit of the polygon hit
    bool hit = false;
};

class NavMesh {
public:
    // Every area type.
    static constexpr int AllAreas = -1;

    // Route from source to target over the areas in areaMask into `path`.
    // True when a route (complete or partial) was found.
    static bool CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path);
    // The mesh point nearest `source` within maxDistance.
    static bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask);
    // Walks the mesh surface from source towards target; true when an edge
    // stops it before the target (`hit` says where).
    static bool Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit, int areaMask);
};

}  // namespace platform
