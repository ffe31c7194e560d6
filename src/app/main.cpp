/*
 * Runs the engine for one frame of a sixtieth of a second.
 */
#include "platform/core/Engine.h"

int main() {
    platform::Engine engine;
    engine.RunFrames(1, 1.0f / 60.0f);
    return 0;
}
