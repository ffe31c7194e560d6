/*
 * Removes its object by whichever comes first, the timer set in Start or a trigger contact; both
 * end in Destroy_Particle.
 */
#include "player/DestroyParticle.h"

#include "level/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"

namespace game {

void DestroyParticle::Start() { Invoke("Destroy_Particle", time); }

void DestroyParticle::OnTriggerEnter(platform::Collider& other) {
    // Only the first contact counts, so two colliders touched in one step cost at most 1 health.
    if (spent_) return;
    spent_ = true;
    if (other.gameObject()->CompareTag("Player")) GameManager::instance->ReducePlayerHealth(1);
    Destroy_Particle();
}

void DestroyParticle::Destroy_Particle() { platform::Destroy(gameObject()); }

MECHA_COMPONENT(DestroyParticle) {
    t.Field("time", &DestroyParticle::time);
    t.Op("Destroy_Particle", &DestroyParticle::Destroy_Particle);
}

}  // namespace game
