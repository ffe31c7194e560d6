#pragma once
// A contact probe: logs reaching the finish and running into an enemy.
#include "platform/core/Behaviour.h"

namespace game {

class collision : public platform::Behaviour {
public:
    void OnCollisionEnter(const platform::Collision& hit) override;
};

}  // namespace game
