/*
 * Clears enemies and bullets that enter the trigger. They are deactivated, not destroyed, so
 * references to them stay valid and they can be reactivated.
 */
#include "level/levelcompleteenemyhide.h"

#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"

namespace game {

void levelcompleteenemyhide::OnTriggerEnter(platform::Collider& other) {
    platform::GameObject* touched = other.gameObject();
    if (touched->CompareTag("Enemy") || touched->CompareTag("FlyingBullet")) touched->SetActive(false);
}

MECHA_COMPONENT(levelcompleteenemyhide) {}

}  // namespace game
