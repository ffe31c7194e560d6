#pragma once
// A marker for the scene's debug drawing (a sphere of `size` in `color` at its position); the game draws nothing of it.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace game {

class DrawGizmos : public platform::Behaviour {
public:
    platform::Color color{0, 1, 0, 1};
    float size = 1;

};

}  // namespace game
