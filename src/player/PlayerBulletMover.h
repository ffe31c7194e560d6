#pragma once
// The player's bullet. Before its first frame it schedules its removal after
// `Lifetime` seconds and is launched by one impulse of `Speed` along its
// forward direction; it is not steered afterwards (its body flies without
// gravity). The first collision ends it: an enemy robot takes `damage`, a
// traffic car takes `damage` cut to a whole number through its damage
// manager. A particle hit ("OnParticleCollision" with the object hit) ends it
// likewise, hurting a zombie instead of a robot.
//
// A bullet that has hit deals nothing more: a second contact reported in the
// same step, before its removal at the end of the frame, is ignored.
#include "platform/core/Behaviour.h"

namespace game {

class PlayerBulletMover : public platform::Behaviour {
public:
    float Lifetime = 0;  // seconds; 0 ends the bullet in the frame it is fired
    float Speed = 80;
    float damage = 10;

    void Start() override;
    void OnCollisionEnter(const platform::Collision& collision) override;
    void OnParticleCollision(platform::GameObject* other);
    // What a particle system on the bullet reports of its particles' hits.
    void OnParticleCollision(platform::GameObject& other) override { OnParticleCollision(&other); }

private:
    bool spent_ = false;
};

}  // namespace game
