#pragma once
// A receiver for the dragon's clips: EnemyShoot launches one projectile from
// the spawn point along its forward at bulletSpeed; without a spawn point it
// does nothing. The other entries are clip markers with nothing to do.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace game {

class AnimEvent : public platform::Behaviour {
public:
    platform::Ref<platform::GameObject> bulletParticle;  // a projectile with a rigid body
    platform::Ref<platform::Transform> bulletSpawnPoint;  // optional
    float bulletSpeed = 0;

    void EnemyShoot();
    void DoubleGallop() {}
    void EnemyShoot_Left() {}
    void DragonRoar() {}
    void DragonFly() {}
};

}  // namespace game
