#pragma once
// A crushing volume: 100 to a vehicle tagged "Vehicle", 200 to an enemy
// robot, 1000 to a traffic car through its damage manager. Destroy() removes
// the volume's object at once (a clip event ends it).
#include "platform/core/Behaviour.h"

namespace game {

class croushingdamage : public platform::Behaviour {
public:
    void OnTriggerEnter(platform::Collider& other) override;
    void Destroy();
};

}  // namespace game
