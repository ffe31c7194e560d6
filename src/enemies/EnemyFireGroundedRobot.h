#pragma once
// An enemy robot's health. It takes damage only once the robot has noticed
// the player; at zero it explodes, reports its kill (a kill toward the task in
// open-world mode, 500 points and a replacement robot otherwise, a voice line
// always), bursts into coins and leaves its wreck.
//
// The kill is reported once: `dead` is set before the kill steps run, and a
// step that fails (an unset template, a missing marker) is logged once while
// the rest of the death still runs. Every lethal hit, also one after the
// kill in the same frame, spawns an explosion.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "enemies/KillSteps.h"

namespace platform {
class Image;
}

namespace game {

class EnemyRobotShooter;

class EnemyFireGroundedRobot : public platform::Behaviour {
public:
    static constexpr int killPoints = 500;

    float enemyHealth = 0;
    float tempHealth = 0;
    platform::Ref<platform::Image> healthSlider;
    platform::Ref<platform::GameObject> blast;
    platform::Ref<platform::GameObject> coinblast;
    platform::Ref<platform::GameObject> destroyedEnemy;
    bool camelRun = false;
    platform::Ref<platform::GameObject> camelPrefab;
    platform::Ref<EnemyRobotShooter> eRS;
    bool dead = false;
    int mode = 0;

    void OnEnable() override;

    void ReduceEnemyHealth(float damage);
    // Refreshes the health bar (the robot's decision tick calls it).
    void MyUpdate();

private:
    void ShowHealth();
    kill::StepLog steps_;
};

}  // namespace game
