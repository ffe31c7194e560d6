#pragma once
// A turret's health. Its bar is scaled to a fixed full value of 100, so a
// turret with more health shows a full bar until it falls below 100. At zero
// it explodes, pays its points with a voice line, and leaves its wreck.
// The kill is reported once; each lethal hit explodes.
#include "enemies/KillSteps.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace platform {
class Image;
}

namespace game {

class TurretFireGrounded : public platform::Behaviour {
public:
    static constexpr float barFullHealth = 100;

    float enemyHealth = 0;
    platform::Ref<platform::Image> healthfiller;
    platform::Ref<platform::GameObject> mainCanvas;
    platform::Ref<platform::GameObject> blast;
    platform::Ref<platform::GameObject> destroyedEnemy;
    int destroyPoints = 0;
    bool dead = false;

    void ReduceEnemyHealth(float damage);
    // Refreshes the bar; once the level is complete the turret removes itself.
    void MyUpdate();

private:
    void ShowHealth();
    kill::StepLog steps_;
};

}  // namespace game
