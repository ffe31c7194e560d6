#pragma once
// The renderer behind the frame loop: draws what every active camera sees
// (render-texture cameras first, then the screen's by depth) and keeps the
// figures of the last frame for the F3 overlay. The GL implementation lives
// in gl/GlRenderer; headless runs make none.
#include <string>

#include "platform/render/Texture.h"

namespace platform {

class Engine;

struct RenderStats {
    double frameMs = 0;    // CPU time of the last Render call
    int drawCalls = 0;
    int triangles = 0;
    int objects = 0;       // renderers and merged chunks in view, summed over cameras
    int cameras = 0;
};

class SceneRenderer {
public:
    virtual ~SceneRenderer() = default;
    // Draws the engine's cameras into a width x height pixel screen.
    virtual void Render(Engine& engine, int width, int height) = 0;
    virtual const RenderStats& stats() const = 0;
    // The screen as last drawn (before it is shown), top row first.
    virtual ImageData ReadScreen(int width, int height) = 0;
};

// Writes an RGBA image as PNG; false with `error` naming the file otherwise.
bool WritePng(const ImageData& image, const std::string& file, std::string& error);

}  // namespace platform
