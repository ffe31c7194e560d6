#pragma once
// Air pose: every frame the object spends above height 11 it logs "EnterIn",
// enables `anim` and fires its trigger "air".
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace platform {
class Animator;
}

namespace game {

class HieghtRotation : public platform::Behaviour {
public:
    static constexpr float kAirHeight = 11;

    platform::Ref<platform::Animator> anim;

    void Update() override;
};

}  // namespace game
