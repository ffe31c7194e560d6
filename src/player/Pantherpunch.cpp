/*
 * Deals the paw's damage on trigger contact, choosing the helper by the target's tag, and throws
 * the swing particle each time it is switched on.
 */
#include "player/Pantherpunch.h"

#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"
#include "player/HitTargets.h"

namespace game {

void Pantherpunch::OnEnable() {
    hit::Swing(kickparticle, kickparticlePoint);
}

void Pantherpunch::OnTriggerEnter(platform::Collider& other) {
    platform::GameObject& target = *other.gameObject();
    if (target.CompareTag("Enemy")) {
        // The effect depends on the helper's result, so a tagged object on which nothing was hurt
        // shows none.
        if (hit::HurtRobotElseTurret(target, 200)) hit::SpawnAt(effect, target.transform());
    }
    if (target.CompareTag("TrafficCar")) hit::HurtTrafficCar(target, 200);
}

MECHA_COMPONENT(Pantherpunch) {
    t.Field("effect", &Pantherpunch::effect);
    t.Field("kickparticlePoint", &Pantherpunch::kickparticlePoint);
    t.Field("kickparticle", &Pantherpunch::kickparticle);
}

}  // namespace game
