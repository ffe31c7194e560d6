/*
 * Build walks the active root canvases in drawing order and turns their graphics into vertices,
 * indices and batches in list_. DrawTree sets clip_ for an element, then the drawing methods call
 * Use to choose a batch and Quad or Polygon to append triangles to the last one, so Use has to
 * come before any geometry. Text and icons take glyphs from the atlases in fonts_, while images
 * take textures. The list is refilled in place, so the reference from Build shows the latest frame
 * only.
 */
#include "platform/ui/CanvasBatcher.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Utf8.h"

namespace platform {

namespace {

constexpr float kGeomEpsilon = 1e-4f;

// Angles run counter-clockwise from the right with y upwards: 0 points along +x and 90 along +y.
Vector2 Direction(float degrees) {
    const float r = degrees * math::kDeg2Rad;
    return {std::cos(r), std::sin(r)};
}

// Where a ray from `from` (inside or on the box) along `dir` leaves the box.
Vector2 ExitPoint(const Rect& box, Vector2 from, Vector2 dir) {
    // On each axis the ray can only leave through the side it heads for, and the nearer crossing
    // wins. From the centre of a 100x50 box at 45 degrees, x needs 50 / 0.707 = 70.7 and y needs
    // 25 / 0.707 = 35.4, so it leaves through the top at (75, 50). A component near zero is
    // skipped to avoid dividing by it.
    float t = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 2; ++axis) {
        if (dir[axis] > 1e-6f) t = std::min(t, (box.max()[axis] - from[axis]) / dir[axis]);
        if (dir[axis] < -1e-6f) t = std::min(t, (box.min()[axis] - from[axis]) / dir[axis]);
    }
    // The clamps absorb rounding, so the result cannot land outside the box.
    return glm::clamp(from + dir * std::max(t, 0.0f), box.min(), box.max());
}

// The pie of `sweep` degrees (negative: clockwise) from `start` around
// `center`, cut by the box: the centre, then the boundary in sweep order.
std::vector<Vector2> Pie(const Rect& box, Vector2 center, float start, float sweep) {
    std::vector<Vector2> out{center, ExitPoint(box, center, Direction(start))};
    const float span = std::abs(sweep);
    std::vector<std::pair<float, Vector2>> corners;
    for (const Vector2 corner : {box.min(), Vector2{box.x + box.width, box.y}, box.max(), Vector2{box.x, box.y + box.height}}) {
        const Vector2 d = corner - center;
        // A corner lying on the centre, as in a Radial90 fill, has no direction and is already the
        // first point.
        if (glm::length(d) < kGeomEpsilon) continue;
        const float angle = std::atan2(d.y, d.x) * math::kRad2Deg;
        float delta = sweep < 0 ? start - angle : angle - start;  // how far along the sweep
        // The second fmod brings negative differences into range: -90 becomes 270, the distance
        // still to go in the direction of the sweep.
        delta = std::fmod(std::fmod(delta, 360.0f) + 360.0f, 360.0f);
        // Corners at either end of the sweep are left out because the ExitPoint results already
        // stand there.
        if (delta > kGeomEpsilon && delta < span - kGeomEpsilon) corners.emplace_back(delta, corner);
    }
    // The corners were visited in box order; a fan needs them in sweep order or its triangles
    // would overlap.
    std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& c : corners) out.push_back(c.second);
    out.push_back(ExitPoint(box, center, Direction(start + sweep)));
    return out;
}

Color Faded(Color c, float alpha) {
    c.a *= alpha;
    return c;
}

}  // namespace

std::vector<Vector2> FillPolygon(const Rect& box, FillMethod method, int origin, bool clockwise, float amount) {
    // A NaN amount counts as 0 and so gives an empty polygon.
    amount = std::isnan(amount) ? 0.0f : math::Clamp01(amount);
    if (amount <= 0 || box.width <= 0 || box.height <= 0) return {};
    const Vector2 lo = box.min(), hi = box.max();
    switch (method) {
        case FillMethod::Horizontal: {
            const float w = box.width * amount;
            // Origin 1 fills from the right and other values from the left: at 0.25, a box from 0
            // to 200 shows 150 to 200 or 0 to 50.
            const float x0 = origin == 1 ? hi.x - w : lo.x;
            return {{x0, lo.y}, {x0 + w, lo.y}, {x0 + w, hi.y}, {x0, hi.y}};
        }
        case FillMethod::Vertical: {
            const float h = box.height * amount;
            const float y0 = origin == 1 ? hi.y - h : lo.y;
            return {{lo.x, y0}, {hi.x, y0}, {hi.x, y0 + h}, {lo.x, y0 + h}};
        }
        case FillMethod::Radial90: {
            static constexpr std::array<float, 4> kDiagonal{45, 315, 225, 135};  // from the corner inwards
            const int o = std::clamp(origin, 0, 3);
            // Origins 0 to 3 are the bottom-left, top-left, top-right and bottom-right corners, in
            // the same order as kDiagonal.
            const Vector2 corner{o == 2 || o == 3 ? hi.x : lo.x, o == 1 || o == 2 ? hi.y : lo.y};
            // Stepping 45 degrees off the diagonal puts the first ray on a box edge. From the
            // bottom-left, clockwise starts at 90, up the left edge, and an amount of 0.5 sweeps
            // -45 degrees to end at 45; counter-clockwise starts at 0, along the bottom.
            const float start = kDiagonal[o] + (clockwise ? 45.0f : -45.0f);
            return Pie(box, corner, start, (clockwise ? -90.0f : 90.0f) * amount);
        }
        case FillMethod::Radial180: {
            static constexpr std::array<float, 4> kNormal{90, 0, 270, 180};  // from the edge inwards
            const int o = std::clamp(origin, 0, 3);
            const Vector2 c = box.center();
            const std::array<Vector2, 4> mids{Vector2{c.x, lo.y}, Vector2{lo.x, c.y}, Vector2{c.x, hi.y}, Vector2{hi.x, c.y}};
            // The sweep starts along the origin's own edge. From the bottom, clockwise starts at
            // 180, towards the left, and a full amount passes over the top to end at 0.
            const float start = kNormal[o] + (clockwise ? 90.0f : -90.0f);
            return Pie(box, mids[o], start, (clockwise ? -180.0f : 180.0f) * amount);
        }
        case FillMethod::Radial360: {
            static constexpr std::array<float, 4> kStart{270, 0, 90, 180};  // bottom, right, top, left
            // At a full amount the last point falls back on the first boundary point, which closes
            // the fan.
            return Pie(box, box.center(), kStart[std::clamp(origin, 0, 3)], (clockwise ? -360.0f : 360.0f) * amount);
        }
    }
    return {};
}

CanvasBatcher::CanvasBatcher(Engine& engine) : engine_(engine), fonts_(&engine.log()) {}

void CanvasBatcher::WarnOnce(const std::string& text) {
    // insert reports whether the text was new, so a problem met on every frame is logged once.
    if (warned_.insert(text).second) engine_.log().Warning(text);
}

// ---- Geometry -------------------------------------------------------------

void CanvasBatcher::Use(Source source) {
    // Only the last batch may grow; adding to an earlier one would change what is drawn on top.
    if (!list_.batches.empty()) {
        UiBatch& last = list_.batches.back();
        const bool lastHasNone = !last.texture && !last.atlas;
        const bool same = last.texture == source.texture && last.atlas == source.atlas;
        // Each vertex carries its own mode, so coloured and textured pieces can share a batch. A
        // batch with no source yet adopts the first one that comes along, and a piece without a
        // source fits any batch with the same clip.
        if (last.clip == clip_ && (same || (!source.texture && !source.atlas) || lastHasNone)) {
            if (lastHasNone) {
                last.texture = source.texture;
                last.atlas = source.atlas;
            }
            return;
        }
    }
    UiBatch b;
    b.texture = source.texture;
    b.atlas = source.atlas;
    b.clip = clip_;
    // Indices are only appended, so a batch is the unbroken range from here, and Polygon extends
    // its count.
    b.firstIndex = static_cast<std::uint32_t>(list_.indices.size());
    list_.batches.push_back(b);
}

void CanvasBatcher::Polygon(const std::vector<Vector2>& points, const Color& color, UiVertexMode mode, const UvMap& uv,
                            const ShapeParams& shape) {
    // This also takes the empty result of FillPolygon, in which case the batch chosen by Use may
    // stay empty until Build drops it.
    if (points.size() < 3) return;
    // Rounds to the nearest of 256 levels, so 0.5 becomes 127.5 and is stored as 128.
    const auto channel = [](float v) { return static_cast<std::uint8_t>(std::lround(math::Clamp01(v) * 255.0f)); };
    const auto base = static_cast<std::uint32_t>(list_.vertices.size());
    for (const Vector2& p : points) {
        UiVertex v{};
        v.x = p.x;
        v.y = p.y;
        // The position inside the uv box runs from 0 to 1; a box without width or height gives 0
        // instead of a division by zero.
        const Vector2 t = uv.box.width != 0 && uv.box.height != 0 ? (p - uv.box.min()) / uv.box.size() : Vector2{0};
        // With u0 = 0.25 and u1 = 0.75, a point at 40% of the width gets u = 0.45.
        v.u = uv.uv.x + (uv.uv.z - uv.uv.x) * t.x;
        v.v = uv.uv.y + (uv.uv.w - uv.uv.y) * t.y;
        v.r = channel(color.r);
        v.g = channel(color.g);
        v.b = channel(color.b);
        v.a = channel(color.a);
        // Offsets are taken from the centre of the whole shape, not of this polygon, so a partial
        // fill or one of nine pieces keeps the outline of the full element.
        v.localX = p.x - shape.center.x;
        v.localY = p.y - shape.center.y;
        v.halfW = shape.half.x;
        v.halfH = shape.half.y;
        v.radius = shape.radius;
        v.ring = shape.ring;
        v.mode = static_cast<std::uint8_t>(mode);
        v.shape = static_cast<std::uint8_t>(shape.shape);
        list_.vertices.push_back(v);
    }
    // Five points give the triangles 0-1-2, 0-2-3 and 0-3-4. The fan is right only if the first
    // point sees the whole outline, as the centre of a pie or any corner of a quad does.
    for (std::uint32_t i = 1; i + 1 < points.size(); ++i) list_.indices.insert(list_.indices.end(), {base, base + i, base + i + 1});
    list_.batches.back().indexCount += static_cast<std::uint32_t>(3 * (points.size() - 2));
}

void CanvasBatcher::Quad(const Rect& box, const Color& color, UiVertexMode mode, const UvMap& uv, const ShapeParams& shape) {
    // Pieces without area, such as the middle column when two borders meet, add nothing.
    if (box.width <= 0 || box.height <= 0) return;
    Polygon({box.min(), {box.x + box.width, box.y}, box.max(), {box.x, box.y + box.height}}, color, mode, uv, shape);
}

// ---- Graphics -------------------------------------------------------------

void CanvasBatcher::DrawImage(const Image& image, const Rect& elementBox, float pixelScale) {
    // An icon takes precedence: the sprite, shape, fill and border settings are then ignored.
    if (!image.icon.empty()) return DrawIcon(image, elementBox);
    const Texture* sprite = image.sprite.get();
    const UiVertexMode mode = sprite ? UiVertexMode::Texture : UiVertexMode::Color;
    Rect box = elementBox;
    const Vector2 texSize = sprite ? Vector2{sprite->width(), sprite->height()} : Vector2{0};
    if (image.preserveAspect && texSize.x > 0 && texSize.y > 0 && box.width > 0 && box.height > 0) {
        // The largest box of the sprite's aspect inside the element, centred.
        const float k = std::min(box.width / texSize.x, box.height / texSize.y);
        // A 200x100 sprite in a 100x100 box gives k = min(0.5, 1) = 0.5, so it is drawn 100x50
        // with 25 pixels free above and below.
        const Vector2 size = texSize * k, c = box.center();
        box = {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
    }
    ShapeParams shape;
    shape.center = box.center();
    shape.half = box.size() * 0.5f;
    // Half the shorter side is the largest radius that fits, so Circle gives a true circle only in
    // a square box.
    const float fit = std::min(shape.half.x, shape.half.y);
    switch (image.shape) {
        case ImageShape::Rectangle: break;
        case ImageShape::RoundedRectangle:
            shape.shape = UiShape::RoundedRect;
            shape.radius = std::clamp(image.cornerRadius * pixelScale, 0.0f, fit);
            break;
        case ImageShape::Circle:
            shape.shape = UiShape::RoundedRect;
            shape.radius = fit;
            break;
        case ImageShape::Ring:
            shape.shape = UiShape::Ring;
            shape.radius = fit;
            // std::clamp needs its upper bound to be no less than the lower one, hence the max for
            // rings with a radius below one pixel.
            shape.ring = std::clamp(image.ringThickness * pixelScale, 1.0f, std::max(fit, 1.0f));
            break;
    }
    Use({sprite, nullptr});
    // Texture coordinates span the whole box, so a partial fill uncovers part of the sprite
    // instead of squeezing all of it in.
    const UvMap whole{box, {0, 0, 1, 1}};
    if (image.type == ImageType::Filled) {
        Polygon(FillPolygon(box, image.fillMethod, image.fillOrigin, image.fillClockwise, image.fillAmount()), image.color, mode,
                whole, shape);
        return;
    }
    const Vector4 border = image.border * pixelScale;
    if (image.type == ImageType::Sliced && sprite && texSize.x > 0 && texSize.y > 0 && border != Vector4{0}) {
        // Nine pieces: the corners keep their size, edges stretch along, the
        // middle both ways. Borders wider than the box shrink to fit.
        float l = border.x, b = border.y, r = border.z, t = border.w;
        // Borders of 30 and 50 in a box 40 wide give kx = 0.5, so they become 15 and 25 and meet
        // exactly.
        const float kx = l + r > box.width ? box.width / (l + r) : 1.0f;
        const float ky = b + t > box.height ? box.height / (b + t) : 1.0f;
        l *= kx, r *= kx, b *= ky, t *= ky;
        const std::array<float, 4> xs{box.x, box.x + l, box.x + box.width - r, box.x + box.width};
        const std::array<float, 4> ys{box.y, box.y + b, box.y + box.height - t, box.y + box.height};
        // The texture is cut by the unscaled border, in texels: 16 in a sprite 64 wide cuts at u =
        // 0.25, whatever size the corner has on screen.
        const std::array<float, 4> us{0, image.border.x / texSize.x, 1 - image.border.z / texSize.x, 1};
        const std::array<float, 4> vs{0, image.border.y / texSize.y, 1 - image.border.w / texSize.y, 1};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                const Rect piece{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
                Quad(piece, image.color, mode, {piece, {us[i], vs[j], us[i + 1], vs[j + 1]}}, shape);
            }
        return;
    }
    Quad(box, image.color, mode, whole, shape);
}

void CanvasBatcher::DrawIcon(const Image& image, const Rect& box) {
    const auto codepoint = fonts_.Icon(image.icon);
    if (!codepoint) {
        WarnOnce("Image on " + image.gameObject()->Path() + ": no icon named \"" + image.icon + "\"");
        return;
    }
    // The glyph is requested at the element's shorter side in pixels, so a 48x32 element asks for
    // size 32 and the quad needs no scaling.
    GlyphAtlas* atlas = fonts_.Atlas(kIconFontName, static_cast<int>(std::lround(std::min(box.width, box.height))));
    if (!atlas) return;
    const Glyph& g = atlas->Get(*codepoint);
    if (!g.placed) return;
    // The glyph's own box, centred in the element.
    const Vector2 size{static_cast<float>(g.x1 - g.x0), static_cast<float>(g.y1 - g.y0)};
    // Whole pixels keep texels aligned with the screen: a glyph 15 wide centred on 100 would start
    // at 92.5 and moves to 93.
    const Vector2 at = glm::round(box.center() - size * 0.5f);
    Use({nullptr, &atlas->image()});
    const Rect quad{at.x, at.y, size.x, size.y};
    const float u0 = static_cast<float>(g.atlasX), v0 = static_cast<float>(g.atlasY);
    Quad(quad, image.color, UiVertexMode::Alpha, {quad, {u0, v0 + size.y, u0 + size.x, v0}}, {});
}

void CanvasBatcher::DrawRawImage(const RawImage& image, const Rect& box) {
    const Texture* texture = image.texture.get();
    Use({texture, nullptr});
    const Vector4& r = image.uvRect;
    // uvRect holds a corner and a size, while UvMap wants two corners: (0.5, 0, 0.5, 1) becomes
    // (0.5, 0, 1, 1).
    Quad(box, image.color, texture ? UiVertexMode::Texture : UiVertexMode::Color, {box, {r.x, r.y, r.x + r.z, r.y + r.w}}, {});
}

void CanvasBatcher::EmitGlyphs(const TextLayout& layout, const GlyphAtlas& atlas, Vector2 offset, const Color& color) {
    Use({nullptr, &atlas.image()});
    for (const LaidGlyph& lg : layout.glyphs) {
        const Glyph& g = *lg.glyph;
        if (!g.placed) continue;
        // Glyph bounds are relative to the pen position and the baseline, so a y0 of -3 puts the
        // quad's bottom three pixels below the baseline.
        const Rect quad{lg.x + g.x0 + offset.x, lg.baseline + g.y0 + offset.y, static_cast<float>(g.x1 - g.x0),
                        static_cast<float>(g.y1 - g.y0)};
        // Atlas rows run top down: the quad's top edge reads the glyph's first row.
        const float u0 = static_cast<float>(g.atlasX), v0 = static_cast<float>(g.atlasY);
        Quad(quad, color, UiVertexMode::Alpha, {quad, {u0, v0 + quad.height, u0 + quad.width, v0}}, {});
    }
}

void CanvasBatcher::DrawText(const Text& text, const Rect& box, float pixelScale) {
    if (text.text.empty() || text.fontSize <= 0) return;
    // Text is rasterised at its final size instead of being stretched: size 14 at a pixel scale of
    // 1.5 asks for a 21 pixel atlas.
    const int pixels = static_cast<int>(std::lround(static_cast<float>(text.fontSize) * pixelScale));
    if (pixels < 1) return;
    GlyphAtlas* atlas = fonts_.Atlas(text.FaceName(), pixels);
    if (!atlas) return;
    TextLayoutSettings settings;
    settings.alignment = text.alignment;
    settings.wrap = text.horizontalOverflow == HorizontalWrapMode::Wrap;
    settings.truncate = text.verticalOverflow == VerticalWrapMode::Truncate;
    settings.lineSpacing = text.lineSpacing;
    // One layout serves the effect passes and the text itself, so they differ only by offset and
    // colour.
    const TextLayout layout = LayOutText(*atlas, DecodeUtf8(text.text), box, settings);
    const Vector2 d = text.effectDistance * pixelScale;
    // The effect fades with the text: an effect alpha of 0.5 under a text alpha of 0.5 is drawn at
    // 0.25.
    const Color effect = Faded(text.effectColor, text.color.a);
    if (text.effect == TextEffect::Shadow && effect.a > 0) EmitGlyphs(layout, *atlas, d, effect);
    if (text.effect == TextEffect::Outline && effect.a > 0) {
        // An outline surrounds the glyphs on eight sides, so the sign of the distance does not
        // matter.
        const Vector2 a = glm::abs(d);
        for (const Vector2 o : {Vector2{-a.x, -a.y}, Vector2{0, -a.y}, Vector2{a.x, -a.y}, Vector2{-a.x, 0}, Vector2{a.x, 0},
                                Vector2{-a.x, a.y}, Vector2{0, a.y}, Vector2{a.x, a.y}})
            EmitGlyphs(layout, *atlas, o, effect);
    }
    // Drawn last so that the text covers its own shadow or outline.
    EmitGlyphs(layout, *atlas, {0, 0}, text.color);
}

// ---- The tree -------------------------------------------------------------

void CanvasBatcher::DrawTree(GameObject& object, UiClip clip) {
    if (!object.activeInHierarchy()) return;
    const RectTransform* rect = object.GetComponent<RectTransform>();
    const Mask* mask = object.GetComponent<Mask>();
    const ScrollRect* scroll = object.GetComponent<ScrollRect>();
    // An object without a RectTransform neither draws nor clips, but its children are still
    // visited with the clip it was given.
    const bool clips = rect && ((mask && mask->enabled()) || (scroll && scroll->enabled()));
    // Hiding the mask graphic hides the graphics on this object only; its box still clips the
    // children.
    const bool drawOwn = !(mask && mask->enabled() && !mask->showMaskGraphic);
    if (rect && drawOwn) {
        // An element's own graphics use the clip from above, not its own mask. clip_ is set again
        // for each element because the subtree drawn before may have changed it.
        clip_ = clip;
        const Rect box = rect->ScreenRect();
        const float scale = rect->PixelScale();
        for (const auto& component : object.components()) {
            auto* graphic = dynamic_cast<const Graphic*>(component.get());
            if (!graphic || !graphic->enabled() || graphic->color.a <= 0) continue;
            ++graphicCount_;
            if (auto* image = dynamic_cast<const Image*>(graphic)) DrawImage(*image, box, scale);
            else if (auto* raw = dynamic_cast<const RawImage*>(graphic)) DrawRawImage(*raw, box);
            else if (auto* text = dynamic_cast<const Text*>(graphic)) DrawText(*text, box, scale);
            else --graphicCount_;
        }
    }
    if (clips) {
        const Rect box = rect->ScreenRect();
        // Rounding outwards keeps partly covered pixels: a box from 10.4 to 20.2 clips to 10 up to
        // 21, a width of 11.
        const int x0 = static_cast<int>(std::floor(box.x)), y0 = static_cast<int>(std::floor(box.y));
        const int x1 = static_cast<int>(std::ceil(box.x + box.width)), y1 = static_cast<int>(std::ceil(box.y + box.height));
        UiClip inner{true, x0, y0, x1 - x0, y1 - y0};
        if (clip.enabled) {
            // Nested clips intersect: 0 to 100 with 60 to 150 leaves 60 to 100. Boxes that do not
            // meet give a size of zero or less, which ends the walk below.
            const int ix0 = std::max(x0, clip.x), iy0 = std::max(y0, clip.y);
            const int ix1 = std::min(x1, clip.x + clip.width), iy1 = std::min(y1, clip.y + clip.height);
            inner = {true, ix0, iy0, ix1 - ix0, iy1 - iy0};
        }
        if (inner.width <= 0 || inner.height <= 0) return;  // nothing below can show
        clip = inner;
    }
    for (Transform* child : object.transform().children()) {
        GameObject& go = *child->gameObject();
        // A disabled nested canvas hides everything under it, not just itself.
        if (const Canvas* nested = go.GetComponent<Canvas>(); nested && !nested->enabled()) continue;
        DrawTree(go, clip);
    }
}

void CanvasBatcher::DrawOverlay(std::string_view text) {
    GlyphAtlas* atlas = fonts_.Atlas("DejaVuSans", kOverlayFontPixels);
    if (!atlas) return;
    // The last element drawn leaves its clip behind, and the overlay must not be cut by it.
    clip_ = {};
    const float margin = 6;
    const Rect area{margin, 0, static_cast<float>(list_.width), static_cast<float>(list_.height) - margin};
    TextLayoutSettings settings;
    settings.wrap = false;
    const TextLayout layout = LayOutText(*atlas, DecodeUtf8(text), area, settings);
    float width = 0;
    for (float w : layout.lineWidths) width = std::max(width, w);
    const float height = atlas->ascent() - atlas->descent() + layout.lineHeight * static_cast<float>(layout.lineCount() - 1);
    Use({});
    // The text area ends one margin below the screen's top, so the panel's extra margin brings its
    // upper edge exactly to the top.
    const Rect panel{0, area.y + area.height - height - margin, width + 2 * margin, height + 2 * margin};
    Quad(panel, kOverlayPanel, UiVertexMode::Color, {panel}, {});
    EmitGlyphs(layout, *atlas, {0, 0}, kOverlayText);
}

const UiDrawList& CanvasBatcher::Build(std::string_view overlay) {
    list_.Clear();
    graphicCount_ = 0;
    const Screen& screen = engine_.System<Screen>();
    list_.width = screen.pixelWidth();
    list_.height = screen.pixelHeight();
    std::vector<Canvas*> roots;
    for (Canvas* c : engine_.FindObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    // A stable sort keeps canvases of equal sortingOrder in the order they were found.
    // EventSystem::RaycastTargets sorts the same way, and the two must agree for clicks to reach
    // what is seen on top.
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : roots) DrawTree(*c->gameObject(), {});
    if (!overlay.empty()) DrawOverlay(overlay);
    // Batches that ended up empty (nothing drawable) are dropped.
    std::erase_if(list_.batches, [](const UiBatch& b) { return b.indexCount == 0; });
    fonts_.EndFrame(kAtlasKeepFrames);
    return list_;
}

}  // namespace platform
