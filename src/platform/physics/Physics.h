/*
 * Declares static queries and gravity access that keep no state of their own. By default a query
 * takes in triggers and all layers.
 */
#pragma once
// The game's entry to physics queries, on the running engine's world
// (Engine::Current().System<PhysicsWorld>()).
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

class Physics {
public:
    // All 32 bits set. A collider on layer n passes when bit n is set, so a mask of 1 << 3 admits
    // layer 3 alone.
    static constexpr int kAllLayers = ~0;
    static constexpr int kDefaultRaycastLayers = ~0;

    static Vector3 gravity();
    static void SetGravity(const Vector3& g);

    // Each collider appears once, in creation order rather than by distance. A negative radius
    // gives an empty list.
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask = kAllLayers,
                                                QueryTriggers triggers = QueryTriggers::Collide);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                        QueryTriggers triggers = QueryTriggers::Collide);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Collide);
    // Nearest first, with one hit per collider. The world caps the ray at 100000 units, so the
    // infinite default is usable; a zero direction or a distance not above 0 finds nothing.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                                              QueryTriggers triggers = QueryTriggers::Collide);

    static PhysicsWorld& world();
};

}  // namespace platform
