/*
 * Shows the effect, schedules its hiding and deals the damage once, at the moment Stickeffect
 * runs, not over the time the effect is visible.
 */
#include "player/CustomStickEffect.h"

#include "level/GameManager.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace game {

void CustomStickEffect::Stickeffect() {
    _stickeffect->SetActive(true);
    Invoke("Falsestick", kShowSeconds);
    // Counts colliders rather than players: two tagged colliders in range cost 4 health.
    for (platform::Collider* collider : platform::Physics::OverlapSphere(transform()->position(), kRadius))
        if (collider->gameObject()->CompareTag("Player")) GameManager::instance->ReducePlayerHealth(kDamage);
}

void CustomStickEffect::Falsestick() { _stickeffect->SetActive(false); }

MECHA_COMPONENT(CustomStickEffect) {
    t.Field("_stickeffect", &CustomStickEffect::_stickeffect);
    t.Op("Stickeffect", &CustomStickEffect::Stickeffect);
    t.Op("Falsestick", &CustomStickEffect::Falsestick);
}

}  // namespace game
