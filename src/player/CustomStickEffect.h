#pragma once
// A sticky hazard. Stickeffect (a scene event) shows `_stickeffect` for 2 s
// (Falsestick hides it) and costs the player 2 health for every collider
// tagged "Player" within 30 of the hazard.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace game {

class CustomStickEffect : public platform::Behaviour {
public:
    static constexpr float kRadius = 30;
    static constexpr float kDamage = 2;
    static constexpr float kShowSeconds = 2;

    platform::Ref<platform::GameObject> _stickeffect;

    void Stickeffect();
    void Falsestick();
};

}  // namespace game
