#pragma once
// Damage by impact on a form's body: a collision faster than 0.5 m/s (the
// approach speed) deals 150 to an enemy robot and 100 to a traffic car
// through its damage manager. Exactly 0.5 deals nothing.
#include "platform/core/Behaviour.h"

namespace game {

class MagnitudeCollission : public platform::Behaviour {
public:
    static constexpr float kMinSpeed = 0.5f;

    void OnCollisionEnter(const platform::Collision& collision) override;
};

}  // namespace game
