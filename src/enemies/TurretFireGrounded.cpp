/*
 * Keeps a turret's health, its bar and its two ways out. ReduceEnemyHealth leads to the paid death
 * with blast and wreck, while MyUpdate, registered as an operation, removes the turret without
 * either once the level is complete.
 */
#include "enemies/TurretFireGrounded.h"

#include "level/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/ui/Image.h"

namespace game {

using platform::Vector3;

void TurretFireGrounded::ShowHealth() {
    // 40 health gives a fill of 0.4; 250 gives 2.5, which shows as a full bar.
    steps_.Run(*this, "healthfiller", [&] { healthfiller->SetFillAmount(enemyHealth / barFullHealth); });
}

void TurretFireGrounded::MyUpdate() {
    ShowHealth();
    if (UIManager::instance->iscomplete) platform::Destroy(gameObject());
}

void TurretFireGrounded::ReduceEnemyHealth(float damage) {
    enemyHealth -= damage;
    ShowHealth();
    if (enemyHealth > 0) return;
    platform::Transform& t = *transform();
    // Placed before the `dead` test so that each lethal hit explodes, one unit above the turret's
    // origin and unrotated.
    steps_.Run(*this, "blast", [&] { kill::Spawn(blast, t.position() + Vector3{0, 1, 0}, kill::kNoRotation); });
    // From here on everything happens once: a second lethal hit must not pay again or leave
    // another wreck.
    if (dead) return;
    dead = true;
    steps_.Run(*this, "kill report", [&] { kill::Pay(destroyPoints); });
    steps_.Run(*this, "voice line", [&] { kill::VoiceLine(); });
    steps_.Run(*this, "mainCanvas", [&] { mainCanvas->SetActive(false); });
    t.SetParent(nullptr);
    steps_.Run(*this, "destroyedEnemy", [&] { kill::Spawn(destroyedEnemy, t.position(), t.rotation()); });
    // Last, because the wreck step still reads this turret's pose.
    platform::Destroy(gameObject());
}

MECHA_COMPONENT(TurretFireGrounded) {
    t.Field("enemyHealth", &TurretFireGrounded::enemyHealth);
    t.Field("healthfiller", &TurretFireGrounded::healthfiller);
    t.Field("mainCanvas", &TurretFireGrounded::mainCanvas);
    t.Field("blast", &TurretFireGrounded::blast);
    t.Field("destroyedEnemy", &TurretFireGrounded::destroyedEnemy);
    t.Field("destroyPoints", &TurretFireGrounded::destroyPoints);
    t.Field("dead", &TurretFireGrounded::dead);
    t.Op("ReduceEnemyHealth", &TurretFireGrounded::ReduceEnemyHealth);
    t.Op("MyUpdate", &TurretFireGrounded::MyUpdate);
}

}  // namespace game
