#pragma once
// The laser beam's volume: 200 to an enemy robot, 200 to a traffic car
// through its damage manager.
#include "platform/core/Behaviour.h"

namespace game {

class LaserDestroyer : public platform::Behaviour {
public:
    void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace game
