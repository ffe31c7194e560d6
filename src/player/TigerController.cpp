/*
 * Registers the type with DinoController as its registration base, adding nothing.
 */
#include "player/TigerController.h"

#include "platform/core/Registry.h"

namespace game {

MECHA_COMPONENT(TigerController) { t.Base<DinoController>(); }

}  // namespace game
