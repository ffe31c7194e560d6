#pragma once
// The robot's punch volume: 200 to an enemy robot, 200 to a traffic car
// through its damage manager. Turrets take nothing from a punch.
#include "platform/core/Behaviour.h"

namespace game {

class PunchEffect : public platform::Behaviour {
public:
    void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace game
