/*
 * Makes one delayed removal request in Start and keeps no per-frame state.
 */
#include "effects/DestroyTimer.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace game {

void DestroyTimer::Start() { engine().Destroy(gameObject(), timer); }

MECHA_COMPONENT(DestroyTimer) {
    t.Field("timer", &DestroyTimer::timer);
}

}  // namespace game
