#pragma once
// A blast that only pushes: before its first frame every collider within
// `radius` whose object has a rigid body gets one explosion force of `power`
// from the blast's position (upward modifier 3, force mode: the velocity
// change is force × physics step ÷ mass). The blast removes itself 3 s later,
// or at once by Destroy(). It deals no damage.
#include "platform/core/Behaviour.h"

namespace game {

class DestroyBlastEnemies : public platform::Behaviour {
public:
    static constexpr float kUpwardsModifier = 3;
    static constexpr float kLifetime = 3;

    float radius = 5;
    float power = 10;

    void Start() override;
    void Destroy();
};

}  // namespace game
