#pragma once
// The running scene's static geometry as a triangle soup for the nav-mesh:
// every enabled, non-trigger collider on an active object that no dynamic
// (non-kinematic) rigid body moves, less those of objects (or of the rigid
// body's object) that carry a NavMeshAgent or a NavMeshObstacle.
#include "platform/nav/NavMeshGeometry.h"

namespace platform {

class Engine;

NavMeshGeometry GatherStaticGeometry(Engine& engine);

}  // namespace platform
