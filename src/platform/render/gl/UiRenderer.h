#pragma once
// The GL ES 3.0 pass that draws the UI (a UiDrawList) over what the cameras
// drew: no depth, alpha blending, one draw call per batch, each batch's clip
// rectangle as the scissor. Shapes (rounded boxes, circles, rings) are cut by
// distance in the fragment shader with a one-pixel soft edge.
//
// Made once per context, with it current; draws with the current one.
// Glyph atlases are uploaded when their version changes; sprites and raw
// images come from the context's texture cache (GlTextureFor), render
// textures included, with v = 0 at the image's bottom row.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/gl/UiDrawList.h"

namespace platform {

class UiRenderer {
public:
    struct Stats {
        int drawCalls = 0;
        std::size_t triangles = 0;
    };

    // Compiles the shaders in the current context. On failure, `error` says
    // why and the renderer draws nothing.
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // Draws into the bound framebuffer, whose size is `width` x `height`
    // pixels; list positions are scaled to it if the list was made for
    // another size.
    void Draw(const UiDrawList& list, int width, int height);
    const Stats& stats() const { return stats_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string error_;
    Stats stats_;
};

}  // namespace platform
