#pragma once
// Hides its own object `time` seconds (scaled) after each activation.
#include "platform/core/Behaviour.h"

namespace game {

class hidecoineffect : public platform::Behaviour {
public:
    platform::Ref<platform::GameObject> cashtext;  // kept for the scene; not used
    float time = 0;

    void OnEnable() override;
    void hidecoin();
};

}  // namespace game
