#pragma once
// Shows a target indicator on the second classic level only.
#include "platform/core/Behaviour.h"

namespace game {

class TrafficTargetIndicator : public platform::Behaviour {
public:
    platform::Ref<platform::GameObject> TargetIndicator;
    int levelNo = 0;

    void Start() override;
};

}  // namespace game
