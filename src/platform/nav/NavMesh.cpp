/*
 * Forwards the static nav-mesh queries unchanged to the NavMeshSystem of the current engine; no
 * state is kept here, so an engine must be current when one is called, and results and failures
 * are that system's own.
 */
#include "platform/nav/NavMesh.h"

#include "platform/core/Engine.h"
#include "platform/nav/NavMeshSystem.h"

namespace platform {

bool NavMesh::CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path) {
    return Engine::Current().System<NavMeshSystem>().CalculatePath(source, target, areaMask, path);
}

bool NavMesh::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask) {
    return Engine::Current().System<NavMeshSystem>().SamplePosition(source, hit, maxDistance, areaMask);
}

bool NavMesh::Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit, int areaMask) {
    return Engine::Current().System<NavMeshSystem>().Raycast(source, target, hit, areaMask);
}

}  // namespace platform
