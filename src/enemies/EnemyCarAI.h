#pragma once
// An enemy car that chases the player's form on the nav-mesh and fires
// missiles when the player is in range. The first car created is the
// `instance` a form change re-aims at the new form.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace game {

class EnemyCarAI : public platform::Behaviour {
public:
    // First created wins; a removed car counts as none.
    static inline platform::Ref<EnemyCarAI> instance;

    platform::Ref<platform::Transform> TargetPlayer;  // what the car chases and faces

    void Awake() override;

    // Takes the player's form in play as the new target.
    void SetTarget();
};

}  // namespace game
