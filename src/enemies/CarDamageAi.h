#pragma once
// An enemy car's health and kill report. Killed, it explodes (a main blast
// and one of its extra effects drawn at random), pays 500 points when it is a
// `carenemy` outside open-world mode and otherwise counts a kill toward the
// task, and leaves its wreck. It removes itself once the level is complete.
//
// The kill is reported once (`dead` is set before the report); a list of
// extra effects shorter than the draw range is logged once and the death goes
// on without that effect.
#include <vector>

#include "enemies/KillSteps.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace platform {
class Image;
}

namespace game {

class CarDamageAi : public platform::Behaviour {
public:
    static constexpr int killPoints = 500;
    static constexpr int effectChoices = 7;  // the extra effect is drawn from the first seven

    float health = 40;
    float temphealth = 0;
    platform::Ref<platform::Image> healthbar;
    std::vector<platform::Ref<platform::GameObject>> blast;
    std::vector<platform::Ref<platform::GameObject>> Effectblast;
    platform::Ref<platform::GameObject> destroyedCar;
    bool carenemy = false;
    int mode = 0;
    bool dead = false;

    void OnEnable() override;
    void Update() override;

    void ReduceEnemyHealth(float damage);

private:
    void ShowHealth();
    kill::StepLog steps_;
};

}  // namespace game
