#pragma once
// A volume that takes enemies and enemy bullets out of play: whatever enters
// it tagged "Enemy" or "FlyingBullet" is deactivated.
#include "platform/core/Behaviour.h"

namespace game {

class levelcompleteenemyhide : public platform::Behaviour {
public:
    void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace game
