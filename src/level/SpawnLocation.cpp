/*
 * Stores one index, set by the scene data or SetIndex, and hands it back unchanged with no range
 * check.
 */
#include "level/SpawnLocation.h"

#include "platform/core/Registry.h"

namespace game {

void SpawnLocation::SetIndex(int index) { spawnIndex = index; }

int SpawnLocation::GetIndex() const { return spawnIndex; }

MECHA_COMPONENT(SpawnLocation) {
    t.Field("spawnIndex", &SpawnLocation::spawnIndex);
    t.Op("SetIndex", &SpawnLocation::SetIndex);
}

}  // namespace game
