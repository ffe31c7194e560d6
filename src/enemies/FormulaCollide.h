#pragma once
// Fires a bullet on request, and knocks over the street poles it drives
// into (a pole's body turns dynamic and falls).
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace game {

class FormulaCollide : public platform::Behaviour {
public:
    platform::Ref<platform::GameObject> player_Bullet;
    std::vector<platform::Ref<platform::Transform>> bullets_spawnPoints;  // 0 is used
    bool isFire = false;

    void OnCollisionEnter(const platform::Collision& collision) override;

    // Stores `val` and fires: a bullet leaves whatever `val` is.
    void FireBullet(bool val);
    void Firing();
};

}  // namespace game
