/*
 * Fires the car form's paired guns and replaces the car with its wreck on defeat. The fire button
 * goes through FireBullet to Firing, which gets its muzzles from Muzzle; Update watches the
 * player's health in GameManager.
 */
#include "player/PlayerCarController.h"

#include <string>

#include "level/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "player/HitTargets.h"

namespace game {

void PlayerCarController::Update() {
    if (GameManager::instance->playerHealth <= 0) {
        platform::Transform& at = *transform();
        platform::Instantiate(*deadPlayer, at.position(), at.rotation());
        platform::Destroy(gameObject());
        SetEnabled(false);  // removed at the end of the frame: one wreck
    }
}

void PlayerCarController::FireBullet(bool) { Firing(); }

// Checks only the upper end, so callers must not pass a negative index. A list that is too short
// throws an error naming the entry.
platform::Transform& PlayerCarController::Muzzle(int i) const {
    if (i >= static_cast<int>(bullets_spawnPoints.size()))
        throw platform::MissingReference("bullets_spawnPoints[" + std::to_string(i) + "] does not exist");
    return *bullets_spawnPoints[static_cast<std::size_t>(i)];
}

void PlayerCarController::Firing() {
    // Both muzzles are fetched before anything is spawned, so a list with a single entry throws
    // without firing half a pair.
    platform::Transform& left = Muzzle(0);
    platform::Transform& right = Muzzle(1);
    hit::SpawnAt(player_Bullet, left);
    hit::SpawnAt(player_Bullet, right);
    hit::Spawn(bulletEffect, left.position(), left.rotation(), kFlashLifetime);
    hit::Spawn(bulletEffect, right.position(), right.rotation(), kFlashLifetime);
}

MECHA_COMPONENT(PlayerCarController) {
    t.Field("player_Bullet", &PlayerCarController::player_Bullet);
    t.Field("bulletEffect", &PlayerCarController::bulletEffect);
    t.Field("bullets_spawnPoints", &PlayerCarController::bullets_spawnPoints);
    t.Field("deadPlayer", &PlayerCarController::deadPlayer);
    t.Op("FireBullet", &PlayerCarController::FireBullet);
    t.Op("Firing", &PlayerCarController::Firing);
}

}  // namespace game
