#pragma once
// Removes its object `destroyTime` seconds after each activation; deactivating it does not call the removal off.
#include "platform/core/Behaviour.h"

namespace game {

class DestroyDelayed : public platform::Behaviour {
public:
    float destroyTime = 0;
    void OnEnable() override;
};

}  // namespace game
