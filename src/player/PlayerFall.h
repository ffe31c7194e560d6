#pragma once
// Stops the game when the form falls out of the world: every frame in which
// the object is below height -40 the time scale is set to 0. The first time,
// the defeat dialog is shown as well, so a player who fell has a way on
// (restart, menu) instead of a frozen screen.
#include "platform/core/Behaviour.h"

namespace game {

class PlayerFall : public platform::Behaviour {
public:
    static constexpr float kFallHeight = -40;

    void Update() override;

private:
    bool defeatShown_ = false;
};

}  // namespace game
