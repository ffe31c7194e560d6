/*
 * Registers one empty method, so the marker finds a receiver.
 */
#include "player/Eventcontroller.h"

#include "platform/core/Registry.h"

namespace game {

MECHA_COMPONENT(Eventcontroller) { t.Op("Dragonwingsup", &Eventcontroller::Dragonwingsup); }

}  // namespace game
