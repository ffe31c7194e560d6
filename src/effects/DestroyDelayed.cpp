/*
 * Requests the delayed removal from OnEnable, so every activation makes a request of its own.
 */
#include "effects/DestroyDelayed.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace game {

void DestroyDelayed::OnEnable() { engine().Destroy(gameObject(), destroyTime); }

MECHA_COMPONENT(DestroyDelayed) {
    t.Field("destroyTime", &DestroyDelayed::destroyTime);
}

}  // namespace game
