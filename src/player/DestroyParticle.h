#pragma once
// A shot or effect that removes itself: after `time` seconds
// (Destroy_Particle), or at its first trigger contact, whatever it touched.
// A touch on the player costs 1 health. Effects without a volume use it as
// their lifetime.
#include "platform/core/Behaviour.h"

namespace game {

class DestroyParticle : public platform::Behaviour {
public:
    float time = 3;  // seconds until the shot removes itself

    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void Destroy_Particle();

private:
    bool spent_ = false;
};

}  // namespace game
