#pragma once
// What the UI draws in one frame, made by the canvases (CanvasBatcher) and
// drawn by the GL pass (UiRenderer) over the 3D view. Plain data: positions
// are screen pixels with the origin at the bottom-left and y up, the same as
// GL window coordinates, so clip rectangles go straight to the scissor.
//
// Each vertex says how its fragment is coloured (`mode`):
//   Color   the vertex colour alone (the batch's texture is not read, so
//           plain boxes join any batch);
//   Texture the colour times the batch texture at (u, v), 0..1;
//   Alpha   the colour with its alpha times the red channel of the batch's
//           glyph atlas at (u, v) in atlas texels (the atlas may grow between
//           frames, so glyphs keep texel coordinates).
// and may cut itself to a shape drawn by distance in the fragment shader:
// `local` is the fragment's offset from the shape's centre in pixels,
// `half` the shape's half size, `radius` the corner radius and `ring` the
// ring's thickness (0: filled). Fill cuts and nine-slices are geometry, so a
// cut piece keeps its place in the whole shape.
#include <cstdint>
#include <vector>

namespace platform {

class Texture;

enum class UiVertexMode : std::uint8_t { Color = 0, Texture = 1, Alpha = 2 };
enum class UiShape : std::uint8_t { None = 0, RoundedRect = 1, Ring = 2 };

struct UiVertex {
    float x, y;
    float u, v;
    std::uint8_t r, g, b, a;
    float localX, localY;
    float halfW, halfH;
    float radius, ring;
    std::uint8_t mode, shape, pad0, pad1;
};

// A single-channel image the UI fills on the CPU (a glyph atlas). `version`
// grows with every change, so the GL side uploads again only when needed.
struct UiAtlasImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // width * height, top row first
    std::uint64_t version = 0;
};

struct UiClip {
    bool enabled = false;
    int x = 0, y = 0, width = 0, height = 0;  // pixels, bottom-left origin
    friend bool operator==(const UiClip&, const UiClip&) = default;
};

// A run of triangles sharing one texture and one clip rectangle. At most one
// of `texture` and `atlas` is set; none means only Color vertices.
struct UiBatch {
    const Texture* texture = nullptr;
    const UiAtlasImage* atlas = nullptr;
    UiClip clip;
    std::uint32_t firstIndex = 0, indexCount = 0;
};

struct UiDrawList {
    int width = 0, height = 0;  // the screen the positions refer to
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiBatch> batches;

    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
    std::size_t triangleCount() const { return indices.size() / 3; }
};

}  // namespace platform
