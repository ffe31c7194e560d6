/*
 * Keeps a robot's health and runs its death as a chain of separate steps. OnEnable records the
 * full health and the mode; ReduceEnemyHealth subtracts, refreshes the bar and, at zero or below,
 * goes through the steps in order. MyUpdate lets EnemyRobotShooter refresh the bar on its decision
 * tick without a hit.
 */
#include "enemies/EnemyFireGroundedRobot.h"

#include "enemies/EnemyRobotShooter.h"
#include "level/GameManager.h"
#include "common/SavedKeys.h"
#include "level/SpawnLocation.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/ui/Image.h"

namespace game {

using platform::Vector3;

void EnemyFireGroundedRobot::OnEnable() {
    mode = kill::SavedMode();
    // Health at this moment counts as full and is the divisor for the bar: 75 left of 100 fills
    // 0.75 of it.
    tempHealth = enemyHealth;
    // The kill report takes this one off again in modes other than open world.
    GameManager::instance->num += 1;
}

void EnemyFireGroundedRobot::ShowHealth() {
    steps_.Run(*this, "healthSlider", [&] { healthSlider->SetFillAmount(enemyHealth / tempHealth); });
}

void EnemyFireGroundedRobot::MyUpdate() { ShowHealth(); }

void EnemyFireGroundedRobot::ReduceEnemyHealth(float damage) {
    // A robot that has not noticed the player takes no damage.
    if (!eRS->isTarget) return;
    enemyHealth -= damage;
    ShowHealth();
    if (enemyHealth > 0) return;
    const platform::Transform& t = *transform();
    // Copied once, so all the effects and the wreck share the spot where the robot died.
    const Vector3 at = t.position();
    steps_.Run(*this, "blast", [&] { kill::Spawn(blast, at + Vector3{0, 8, 0}, kill::kNoRotation); });
    if (dead) return;
    dead = true;
    if (camelRun) steps_.Run(*this, "camelPrefab", [&] { kill::Spawn(camelPrefab, at, t.rotation()); });
    steps_.Run(*this, "kill report", [&] {
        if (mode == modes::openWorld) {
            kill::CountKill();
        } else {
            // Lowered before the replacement is requested, so PayAndReplace runs with a count that
            // no longer includes this robot.
            GameManager::instance->num -= 1;
            auto* location = gameObject()->GetComponent<SpawnLocation>();
            // The index tells which spawn location the robot came from; a robot without a
            // SpawnLocation component reports 0.
            kill::PayAndReplace(killPoints, location ? location->GetIndex() : 0);
        }
    });
    steps_.Run(*this, "voice line", [&] { kill::VoiceLine(); });
    steps_.Run(*this, "coinblast", [&] { kill::Spawn(coinblast, at + Vector3{0, 0.5f, 0}, kill::kNoRotation); });
    steps_.Run(*this, "mini-map marker", [&] { kill::RemoveMarker(*gameObject()); });
    steps_.Run(*this, "destroyedEnemy", [&] { kill::Spawn(destroyedEnemy, at, t.rotation()); });
    // Comes last, since the steps above still read this object's transform and components.
    platform::Destroy(gameObject());
}

MECHA_COMPONENT(EnemyFireGroundedRobot) {
    t.Field("enemyHealth", &EnemyFireGroundedRobot::enemyHealth);
    t.Field("tempHealth", &EnemyFireGroundedRobot::tempHealth);
    t.Field("healthSlider", &EnemyFireGroundedRobot::healthSlider);
    t.Field("blast", &EnemyFireGroundedRobot::blast);
    t.Field("coinblast", &EnemyFireGroundedRobot::coinblast);
    t.Field("destroyedEnemy", &EnemyFireGroundedRobot::destroyedEnemy);
    t.Field("camelRun", &EnemyFireGroundedRobot::camelRun);
    t.Field("camelPrefab", &EnemyFireGroundedRobot::camelPrefab);
    t.Field("eRS", &EnemyFireGroundedRobot::eRS);
    t.Field("dead", &EnemyFireGroundedRobot::dead);
    t.Field("mode", &EnemyFireGroundedRobot::mode);
    t.Op("ReduceEnemyHealth", &EnemyFireGroundedRobot::ReduceEnemyHealth);
    t.Op("MyUpdate", &EnemyFireGroundedRobot::MyUpdate);
}

}  // namespace game
