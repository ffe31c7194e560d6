#pragma once
// A bar drawn in the world (an enemy's health above its head): a rectangle
// of `size` metres at `position` that always faces the camera, its left
// `fill` share (0..1) in `color` over the rest in `back`. Hidden by what
// stands in front of it.
#include "platform/core/Math.h"

namespace platform {

struct WorldBar {
    Vector3 position{0};
    Vector2 size{1.6f, 0.16f};
    float fill = 1;
    Color color{0.88f, 0.12f, 0.12f, 1};
    Color back{0.05f, 0.05f, 0.05f, 0.6f};
};

}  // namespace platform
