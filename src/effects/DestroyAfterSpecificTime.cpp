/*
 * Hands the removal to the engine once, in Start, so no countdown is kept here.
 */
#include "effects/DestroyAfterSpecificTime.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace game {

void DestroyAfterSpecificTime::Start() { engine().Destroy(gameObject(), time); }

MECHA_COMPONENT(DestroyAfterSpecificTime) {
    t.Field("time", &DestroyAfterSpecificTime::time);
}

}  // namespace game
