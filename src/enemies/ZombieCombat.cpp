/*
 * Takes health from the player through GameManager when a body tagged Player enters this object's
 * trigger, once per entry and not while the body stays inside.
 */
#include "enemies/ZombieCombat.h"

#include "enemies/ZombieAI.h"
#include "level/GameManager.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"

namespace game {

void ZombieCombat::OnTriggerEnter(platform::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    const ZombieAI* shared = ZombieAI::instance.get();
    if (shared && shared->dead) return;
    GameManager::instance->ReducePlayerHealth(damage);
}

MECHA_COMPONENT(ZombieCombat) { t.Field("damage", &ZombieCombat::damage); }

}  // namespace game
