/*
 * Registers two empty methods, so clip markers with these names find a receiver.
 */
#include "player/DragonSound.h"

#include "platform/core/Registry.h"

namespace game {

MECHA_COMPONENT(DragonSound) {
    t.Op("DragonFly", &DragonSound::DragonFly);
    t.Op("DragonRoar", &DragonSound::DragonRoar);
}

}  // namespace game
