#pragma once
// What the player's hit volumes and projectiles share: finding the receiver
// on the touched object (or up its parents), the weapon kit's damage manager
// on traffic cars, and spawning hit effects where the target stands.
//
// The touched object is the other collider's object for trigger contact and
// the other body's object for collision contact; the callers pass it in.
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace game::hit {

// The receiver R on `target`, or null.
template <class R>
R* On(platform::GameObject& target) {
    return target.GetComponent<R>();
}

// The receiver R on `target` or the nearest parent that has one, or null.
template <class R>
R* InParent(platform::GameObject& target) {
    return target.GetComponentInParent<R>();
}

// `amount` to the receiver R on `target` when it has one; true when it had.
template <class R>
bool Hurt(platform::GameObject& target, float amount) {
    R* receiver = On<R>(target);
    if (receiver) receiver->ReduceEnemyHealth(amount);
    return receiver != nullptr;
}

// `amount` to the enemy robot on `target` or, when it has none, its turret;
// true when either took it.
bool HurtRobotElseTurret(platform::GameObject& target, float amount);

// A melee volume's swing particle, thrown at `point` when `particle` is set.
void Swing(const platform::Ref<platform::GameObject>& particle, const platform::Ref<platform::GameObject>& point);

// Integer damage through the weapon kit's damage manager on a traffic car;
// true when the car has one.
bool HurtTrafficCar(platform::GameObject& target, int amount);

// A copy of `effect` at `at`'s position and rotation. An unset template is a
// missing reference (thrown).
platform::GameObject* SpawnAt(const platform::Ref<platform::GameObject>& effect, const platform::Transform& at);
// A copy of `effect` at a pose, removed after `lifetime` seconds (0 keeps it).
platform::GameObject* Spawn(const platform::Ref<platform::GameObject>& effect, const platform::Vector3& position,
                            const platform::Quaternion& rotation, float lifetime = 0);

}  // namespace game::hit
