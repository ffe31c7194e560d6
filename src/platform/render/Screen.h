#pragma once
// The size of the drawable surface in pixels. The window sets it when it opens
// and when it is resized; headless runs keep the default. UI canvases scale to
// it and cameras take their default aspect from it. Screen points have their
// origin at the bottom-left corner, x to the right and y up.
#include "platform/core/EngineSystem.h"

namespace platform {

class Engine;

class Screen : public EngineSystem {
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    explicit Screen(Engine&) {}

    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    // Sizes below one pixel are raised to one, so an aspect is always defined.
    void SetSize(int width, int height);

    // The running engine's screen, as game code spells it.
    static int width();
    static int height();
    static float aspect();

private:
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
};

}  // namespace platform
