#pragma once
// Fires the weapon kit's gun among its object's children from the "Fire1"
// button and while the on-screen fire button is held. The gun keeps its own
// rate of fire.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace platform {
class WeaponController;
}

namespace game {

class TankMover_Formula : public platform::Behaviour {
public:
    platform::Ref<platform::WeaponController> weapon;
    bool fire = false;  // the on-screen fire button is held

    void Start() override;
    void Update() override;

    void Fire();
    void pointfireUp();
};

}  // namespace game
