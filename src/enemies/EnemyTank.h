#pragma once
// A tank: it turns to face the player's form while the form is in play, and
// fires a rocket from its launcher each `fireRate` seconds while the player is
// in range (`maxRange` is a squared distance). Killed, it pays its points,
// explodes and leaves its wreck.
//
// The kill is paid once: two lethal hits in one frame pay and explode once.
#include <vector>

#include "enemies/KillSteps.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace platform {
class Slider;
}

namespace game {

class EnemyTank : public platform::Behaviour {
public:
    static constexpr float blastLifetime = 2;

    platform::Ref<platform::GameObject> rocket;
    std::vector<platform::Ref<platform::GameObject>> WeaponsPivot;  // 0: the launcher
    float maxRange = 0;  // squared distance
    float tankHealth = 0;
    platform::Ref<platform::Slider> healthSlider;
    platform::Ref<platform::GameObject> blast;
    platform::Ref<platform::GameObject> destroyedMesh;
    float fireRate = 0;
    float nextFireTime = 0;
    int destroyPoints = 0;
    bool dead = false;
    bool isInRange = false;

    void Update() override;

    void ReduceEnemyHealth(float damage);

private:
    kill::StepLog steps_;
};

}  // namespace game
