/*
 * Exposes removal of the owning object as an operation that can be called by name.
 */
#include "player/croucheffectdestroy.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace game {

void croucheffectdestroy::Destroy() { platform::Destroy(gameObject()); }

MECHA_COMPONENT(croucheffectdestroy) { t.Op("Destroy", &croucheffectdestroy::Destroy); }

}  // namespace game
