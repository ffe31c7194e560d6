#pragma once
// Turns the canvases into one frame's UI draw list (see UiDrawList.h), which
// the GL pass draws over the 3D view.
//
// Root canvases draw in order of sortingOrder, then of their place in the
// scene; inside a canvas, elements draw parent first, then the children in
// order, each later one on top (as the event system hit-tests them). Only
// active objects with enabled graphics draw; a fully transparent graphic
// draws nothing (it may still catch pointers). A Mask or a ScrollRect clips
// everything below it to its box; a box clipped away skips its subtree.
// Consecutive pieces with the same texture and clip share one batch; plain
// coloured pieces join any batch.
//
// Fonts and glyph atlases live here for the engine's lifetime, so a string
// that was drawn once draws again without rasterising anything.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/render/gl/UiDrawList.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace platform {

class GameObject;
class Text;
class RawImage;

// The outline of an image's filled part: a polygon to fan from its first
// point (the centre of a radial fill), or empty when nothing shows.
std::vector<Vector2> FillPolygon(const Rect& box, FillMethod method, int origin, bool clockwise, float amount);

class CanvasBatcher : public EngineSystem {
public:
    static constexpr int kOverlayFontPixels = 16;
    static constexpr Color kOverlayText{1, 1, 1, 1};
    static constexpr Color kOverlayPanel{0, 0, 0, 0.6f};
    // Glyph atlases unused this many frames are let go.
    static constexpr int kAtlasKeepFrames = 600;

    explicit CanvasBatcher(Engine& engine);

    // The draw list of every active root canvas. `overlay` text, when given,
    // is drawn last at the top-left corner on a dark panel (the frame
    // statistics).
    const UiDrawList& Build(std::string_view overlay = {});
    const UiDrawList& drawList() const { return list_; }
    // Graphics drawn by the last Build.
    int graphicCount() const { return graphicCount_; }

    FontLibrary& fonts() { return fonts_; }

private:
    struct Source {
        const Texture* texture = nullptr;
        const UiAtlasImage* atlas = nullptr;
    };
    struct ShapeParams {
        UiShape shape = UiShape::None;
        Vector2 center{0}, half{0};
        float radius = 0, ring = 0;
    };
    // How a point of an element maps to texture coordinates.
    struct UvMap {
        Rect box;
        Vector4 uv{0, 0, 1, 1};  // u0, v0, u1, v1 at the box's min and max
    };

    void DrawTree(GameObject& object, UiClip clip);
    void DrawImage(const Image& image, const Rect& box, float pixelScale);
    void DrawRawImage(const RawImage& image, const Rect& box);
    void DrawText(const Text& text, const Rect& box, float pixelScale);
    void DrawIcon(const Image& image, const Rect& box);
    void DrawOverlay(std::string_view text);
    // Glyphs of a laid-out text, moved by `offset`, in one colour.
    void EmitGlyphs(const struct TextLayout& layout, const GlyphAtlas& atlas, Vector2 offset, const Color& color);

    // Geometry: a polygon fanned from its first point, mapped to texture
    // coordinates by `uv` (or texels, for the atlas).
    void Polygon(const std::vector<Vector2>& points, const Color& color, UiVertexMode mode, const UvMap& uv,
                 const ShapeParams& shape);
    void Quad(const Rect& box, const Color& color, UiVertexMode mode, const UvMap& uv, const ShapeParams& shape);
    void Use(Source source);
    void WarnOnce(const std::string& text);

    Engine& engine_;
    FontLibrary fonts_;
    UiDrawList list_;
    UiClip clip_;
    int graphicCount_ = 0;
    std::set<std::string> warned_;
};

}  // namespace platform
