#pragma once
// A pickup that spins about its own Z axis until a player touches it; then it leaves its particle behind and is gone.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace game {

class PowerUpRotation : public platform::Behaviour {
public:
    float rotationSpeed = 99;
    bool reverse = false;  // kept for scene events; the spin does not read it
    bool pickup = false;
    platform::Ref<platform::GameObject> pickupparticle;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void SetRotationSpeed(float speed);
    void SetReverse(bool value);
};

}  // namespace game
