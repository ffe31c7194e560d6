/*
 * Registers the marker type with no fields and no operations.
 */
#include "level/ObjectSpawner.h"

#include "platform/core/Registry.h"

namespace game {

MECHA_COMPONENT(ObjectSpawner) {}

}  // namespace game
