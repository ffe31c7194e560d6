/*
 * Logs a line when the object hits a body tagged "finish" or "enem". The tags must match exactly;
 * "Enemy", used elsewhere, does not count here.
 */
#include "level/collision.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collision.h"

namespace game {

void collision::OnCollisionEnter(const platform::Collision& hit) {
    if (hit.gameObject->CompareTag("finish")) engine().log().Info("Levelcomplete");
    if (hit.gameObject->CompareTag("enem")) engine().log().Info("game over");
}

MECHA_COMPONENT(collision) {}

}  // namespace game
