#pragma once
// Scrolls the main texture of its renderer's first material, after every other update of the frame.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace game {

class Animationtexture : public platform::Behaviour {
public:
    platform::Vector2 Animationspeed{-0.5f, 0};
    platform::Vector2 uvOffset{0, 0};
    void LateUpdate() override;
};

}  // namespace game
