/*
 * Deals a fixed amount of damage through GameManager when the player enters; staying inside the
 * trigger adds no more.
 */
#include "level/ontriggerenter.h"

#include "level/GameManager.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"

namespace game {

void ontriggerenter::OnTriggerEnter(platform::Collider& other) {
    if (other.gameObject()->CompareTag("Player")) GameManager::instance->ReducePlayerHealth(damage);
}

MECHA_COMPONENT(ontriggerenter) {}

}  // namespace game
