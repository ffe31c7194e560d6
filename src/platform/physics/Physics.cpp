/*
 * Forwards static calls to the PhysicsWorld of the current engine, looked up again on each call,
 * so no world is remembered here.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Engine.h"

namespace platform {

PhysicsWorld& Physics::world() { return Engine::Current().System<PhysicsWorld>(); }

Vector3 Physics::gravity() { return world().gravity(); }
// The world also wakes its bodies, so that sleeping ones respond to the new gravity.
void Physics::SetGravity(const Vector3& g) { world().SetGravity(g); }

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask, QueryTriggers triggers) {
    return world().OverlapSphere(center, radius, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggers triggers) {
    // `hit` is written only when something is struck; on a miss it keeps its old contents.
    return world().Raycast(origin, direction, maxDistance, &hit, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggers triggers) {
    // The null hit asks for a yes or no only; the world still gathers and sorts the hits along the
    // ray.
    return world().Raycast(origin, direction, maxDistance, nullptr, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTriggers triggers) {
    return world().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

}  // namespace platform
