/*
 * Holds the drawable size and answers the static queries from the current engine's Screen.
 */
#include "platform/render/Screen.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace platform {

void Screen::SetSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

int Screen::width() { return Engine::Current().System<Screen>().pixelWidth(); }
int Screen::height() { return Engine::Current().System<Screen>().pixelHeight(); }
// Converted before dividing: 1280 / 720 in integers would give 1, not 1.78.
float Screen::aspect() { return static_cast<float>(width()) / static_cast<float>(height()); }

}  // namespace platform
