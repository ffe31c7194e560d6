/*
 * Applies damage and spawns effects for its callers, holding no state. The damage helpers report
 * whether a receiver was found, not whether its health changed, so a caller can go on to try
 * another kind of target.
 */
#include "player/HitTargets.h"

#include "enemies/EnemyFireGroundedRobot.h"
#include "enemies/TurretFireGrounded.h"
#include "platform/core/Engine.h"
#include "platform/kits/weapons/DamageManager.h"

namespace game::hit {

bool HurtTrafficCar(platform::GameObject& target, int amount) {
    auto* car = target.GetComponent<platform::DamageManager>();
    if (car) car->ApplyDamage(amount);
    return car != nullptr;
}

// The || stops at the first receiver: an object with both takes the amount once, on the robot.
bool HurtRobotElseTurret(platform::GameObject& target, float amount) {
    return Hurt<EnemyFireGroundedRobot>(target, amount) || Hurt<TurretFireGrounded>(target, amount);
}

// Only `particle` is tested; when it is set, `point` must be set too.
void Swing(const platform::Ref<platform::GameObject>& particle, const platform::Ref<platform::GameObject>& point) {
    if (particle) SpawnAt(particle, point->transform());
}

platform::GameObject* SpawnAt(const platform::Ref<platform::GameObject>& effect, const platform::Transform& at) {
    return platform::Instantiate(*effect, at.position(), at.rotation());
}

platform::GameObject* Spawn(const platform::Ref<platform::GameObject>& effect, const platform::Vector3& position,
                            const platform::Quaternion& rotation, float lifetime) {
    platform::GameObject* copy = platform::Instantiate(*effect, position, rotation);
    // Zero or less schedules no removal, which leaves the copy's lifetime to itself or the caller.
    if (lifetime > 0) platform::Destroy(copy, lifetime);
    return copy;
}

}  // namespace game::hit
