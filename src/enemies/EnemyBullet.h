#pragma once
// An enemy shot launched by its shooter (the robots set its velocity). Its
// first touch of anything ends it: a body tagged "Player" or "head" takes 1.5
// damage, and the bullet switches its object off. A switched-off bullet is
// removed, and one that touches nothing is removed after a safety lifetime,
// so shots never pile up in the scene.
#include "platform/core/Behaviour.h"

namespace game {

class EnemyBullet : public platform::Behaviour {
public:
    static constexpr float hitDamage = 1.5f;
    static constexpr float safetyLifetime = 10;

    void Start() override;
    void OnDisable() override;
    void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace game
