/*
 * Turns a JSON description into RGBA pixels, one byte per channel. MakeProceduralTexture reads the
 * keys shared by the kinds, then the branch for the chosen kind reads its own and hands Fill a
 * function giving the colour at a point. Reader does the lookups and notes each key asked for, so
 * the check for unknown keys has to follow the last read. Counts and shares are range-checked as
 * they are read, which lets the pixel functions divide and index without testing them again.
 * Variation comes from Hash alone, with no state kept between pixels.
 */
#include "platform/render/ProceduralTexture.h"

#include "platform/render/AssetFileContext.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace platform {

namespace {

constexpr int kDefaultSize = 256;
constexpr int kMaxSize = 2048;

// Reads the description's keys, remembering which were used so that unknown
// ones are reported.
class Reader {
public:
    // Holds a reference to the JSON, which must outlive the reader.
    explicit Reader(const json& j) : j_(j) {}
    // A missing key gives the fallback; a failure while reading a present one is rethrown with the
    // key's name in front. The key is noted before the lookup, so an optional key counts as known
    // either way.
    template <class T>
    T Get(const char* key, T fallback) {
        used_.push_back(key);
        auto it = j_.find(key);
        if (it == j_.end()) return fallback;
        T v = fallback;
        try {
            FieldCodec<T>::Read(*it, v, ctx_);
        } catch (const std::exception& e) {
            throw FieldError(std::string("\"") + key + "\": " + e.what());
        }
        return v;
    }
    // `min` applies to lists from the file, not to the fallback. Callers index the result without
    // checking, so they must ask for as many colours as they use. Errors count entries from 0:
    // "colors"[1] is the second colour.
    std::vector<Color> Colors(const char* key, std::vector<Color> fallback, std::size_t min) {
        used_.push_back(key);
        auto it = j_.find(key);
        if (it == j_.end()) return fallback;
        if (!it->is_array() || it->size() < min)
            throw FieldError(std::string("\"") + key + "\": expected a list of at least " + std::to_string(min) +
                             " colours");
        std::vector<Color> out(it->size());
        for (std::size_t i = 0; i < it->size(); ++i) {
            try {
                FieldCodec<Color>::Read((*it)[i], out[i], ctx_);
            } catch (const std::exception& e) {
                throw FieldError(std::string("\"") + key + "\"[" + std::to_string(i) + "]: " + e.what());
            }
        }
        return out;
    }
    // The first option doubles as the default for a missing key, so the order of the list matters.
    // Matching is exact, including case.
    std::string Choice(const char* key, std::initializer_list<const char*> options) {
        const std::string v = Get<std::string>(key, *options.begin());
        std::string known;
        for (const char* o : options) {
            if (v == o) return v;
            known += std::string(known.empty() ? "" : ", ") + o;
        }
        throw FieldError(std::string("\"") + key + "\": expected one of " + known + ", got \"" + v + "\"");
    }
    // Call this after every Get, Colors and Choice: a key not yet asked for would be reported as
    // unknown.
    void CheckUnknown() const {
        for (auto it = j_.begin(); it != j_.end(); ++it)
            if (std::find(used_.begin(), used_.end(), it.key()) == used_.end())
                throw FieldError("unknown key \"" + it.key() + "\" for this kind");
    }

private:
    const json& j_;
    AssetFileContext ctx_{"a texture"};
    std::vector<std::string> used_;
};

// The upper limit is the same for every count; texture sides get a tighter one from the caller.
// Pass lo = 0 where none is a valid answer.
int PositiveCount(Reader& r, const char* key, int fallback, int lo = 1) {
    const int v = r.Get<int>(key, fallback);
    if (v < lo || v > 4096) throw FieldError(std::string("\"") + key + "\": expected " + std::to_string(lo) + "..4096");
    return v;
}

float Share(Reader& r, const char* key, float fallback) {
    const float v = r.Get<float>(key, fallback);
    // Written as a negated range so that NaN, which fails both comparisons, is rejected too.
    if (!(v >= 0 && v <= 1)) throw FieldError(std::string("\"") + key + "\": expected a share 0..1");
    return v;
}

// Blends alpha as well and does not clamp t; Fill clamps the final channels.
Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A small integer hash: the same seed and cell give the same value 0..1.
float Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    // Unsigned arithmetic wraps on overflow by definition, so the result is the same on every
    // platform.
    std::uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // 24 bits fit a float exactly, so the division covers 0 to 1 with both ends included.
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}

// Value noise that tiles over `period` cells.
float ValueNoise(float x, float y, int period, std::uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    auto cell = [&](int cx, int cy) {
        // The double modulo also brings negative cells into 0..period-1. With period 8, cell 8
        // becomes 0 and cell -1 becomes 7, which makes opposite edges of the texture meet.
        return Hash(static_cast<std::uint32_t>(((cx % period) + period) % period),
                    static_cast<std::uint32_t>(((cy % period) + period) % period), seed);
    };
    // Smoothstep weights have zero slope at 0 and 1, so no creases show along the cell borders.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float top = cell(x0, y0) + (cell(x0 + 1, y0) - cell(x0, y0)) * sx;
    const float bottom = cell(x0, y0 + 1) + (cell(x0 + 1, y0 + 1) - cell(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

// Calls `at` once per pixel, row by row from v near 0, and overwrites the whole image. Width and
// height must be set beforehand.
void Fill(ImageData& img, const std::function<Color(float u, float v, int x, int y)>& at) {
    img.rgba.resize(static_cast<std::size_t>(img.width) * img.height * 4);
    auto byte = [](float c) { return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255)); };
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            // Samples at pixel centres, so u and v stay strictly between 0 and 1: at width 256 the
            // first u is 0.5 / 256. Cell indices such as floor(u * cells) therefore stay below the
            // cell count.
            const float u = (x + 0.5f) / img.width, v = (y + 0.5f) / img.height;
            const Color c = at(u, v, x, y);
            std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
            p[0] = byte(c.r), p[1] = byte(c.g), p[2] = byte(c.b), p[3] = byte(c.a);
        }
}

}  // namespace

ImageData MakeProceduralTexture(const json& description, bool& pointFilter) {
    if (!description.is_object()) throw FieldError("a texture description is one JSON object");
    Reader r(description);
    const std::string kind =
        r.Choice("kind", {"checker", "stripes", "noise", "windows", "roadMarkings", "gradient", "renderTexture"});
    // The kind is listed above so that it gets this message instead of being called unknown.
    if (kind == "renderTexture") throw FieldError("a render texture has no pixels to make");
    ImageData img;
    // "size" is only the fallback for the two sides: size 512 with height 128 gives 512 x 128.
    const int size = PositiveCount(r, "size", kDefaultSize);
    img.width = PositiveCount(r, "width", size);
    img.height = PositiveCount(r, "height", size);
    if (img.width > kMaxSize || img.height > kMaxSize)
        throw FieldError("at most " + std::to_string(kMaxSize) + " pixels on a side");
    // Written before the kind's own keys are read, so the caller's flag may have changed even when
    // a later key throws.
    pointFilter = r.Choice("filter", {"linear", "point"}) == "point";
    const Color white{1, 1, 1, 1}, black{0, 0, 0, 1};

    if (kind == "checker") {
        const auto c = r.Colors("colors", {white, black}, 2);
        const int cells = PositiveCount(r, "cells", 8);
        // With 8 cells, u = 0.3 and v = 0.6 fall in column 2 and row 4; the sum 6 is even, so the
        // first colour is used.
        Fill(img, [&](float u, float v, int, int) {
            return ((static_cast<int>(u * cells) + static_cast<int>(v * cells)) % 2) ? c[1] : c[0];
        });
    } else if (kind == "stripes") {
        const auto c = r.Colors("colors", {white, black}, 2);
        const int count = PositiveCount(r, "count", 8);
        const bool vertical = r.Choice("direction", {"vertical", "horizontal"}) == "vertical";
        const float ratio = Share(r, "ratio", 0.5f);
        Fill(img, [&](float u, float v, int, int) {
            const float t = (vertical ? u : v) * count;
            // The fraction of t is the position within one stripe pair. A ratio of 0.25 gives the
            // first quarter to the first colour, 0 leaves it out and 1 fills everything with it.
            return t - std::floor(t) < ratio ? c[0] : c[1];
        });
    } else if (kind == "noise") {
        const auto c = r.Colors("colors", {black, white}, 2);
        const int scale = PositiveCount(r, "scale", 8);
        const int octaves = PositiveCount(r, "octaves", 3);
        const auto seed = static_cast<std::uint32_t>(r.Get<int>("seed", 1));
        Fill(img, [&](float u, float v, int, int) {
            float sum = 0, weight = 0, amp = 1;
            // Each octave doubles the period and halves the strength. Periods stay whole numbers,
            // so every octave tiles; octaves past 8 are accepted but not computed.
            for (int o = 0, period = scale; o < std::min(octaves, 8); ++o, period *= 2, amp *= 0.5f) {
                sum += amp * ValueNoise(u * period, v * period, period, seed + static_cast<std::uint32_t>(o));
                weight += amp;
            }
            // Dividing by the summed strengths (1 + 0.5 + 0.25 = 1.75 for three octaves) keeps the
            // blend within 0..1.
            return Mix(c[0], c[1], sum / weight);
        });
    } else if (kind == "windows") {
        const Color wall = r.Get<Color>("wall", {0.55f, 0.55f, 0.58f, 1});
        const Color window = r.Get<Color>("window", {0.18f, 0.24f, 0.32f, 1});
        const Color lit = r.Get<Color>("lit", {0.95f, 0.85f, 0.55f, 1});
        const int columns = PositiveCount(r, "columns", 4), rows = PositiveCount(r, "rows", 8);
        // Halved because the wall share is split between two opposite sides: 0.2 leaves 0.1 on the
        // left and on the right.
        const float margin = Share(r, "margin", 0.2f) * 0.5f;
        const float litShare = Share(r, "litShare", 0.3f);
        const auto seed = static_cast<std::uint32_t>(r.Get<int>("seed", 1));
        Fill(img, [&](float u, float v, int, int) {
            const float cu = u * columns, cv = v * rows;
            const float fu = cu - std::floor(cu), fv = cv - std::floor(cv);
            // The side near v = 0 gets half as much wall again, so at the default margin the
            // window spans 0.15 to 0.9 of its cell along v.
            if (fu < margin || fu > 1 - margin || fv < margin * 1.5f || fv > 1 - margin) return wall;
            // Hashes the whole cell number, so all pixels of one window agree on being lit.
            const bool on = Hash(static_cast<std::uint32_t>(cu), static_cast<std::uint32_t>(cv), seed) < litShare;
            // A little shade towards the window's bottom reads as glass.
            return Mix(on ? lit : window, black, 0.25f * fv);
        });
    } else if (kind == "roadMarkings") {
        const Color asphalt = r.Get<Color>("asphalt", {0.22f, 0.22f, 0.24f, 1});
        const Color line = r.Get<Color>("line", {0.95f, 0.95f, 0.9f, 1});
        const int dashes = PositiveCount(r, "dashes", 4, 0);
        const bool edges = r.Get<bool>("edgeLines", true);
        const float width = Share(r, "lineWidth", 0.03f);
        const bool crossing = r.Get<bool>("crossing", false);
        const auto seed = static_cast<std::uint32_t>(r.Get<int>("seed", 1));
        Fill(img, [&](float u, float v, int x, int y) {
            // Grain keeps the asphalt from looking like plastic.
            const Color ground = Mix(asphalt, black, 0.15f * Hash(static_cast<std::uint32_t>(x),
                                                                  static_cast<std::uint32_t>(y), seed));
            // A crossing replaces the edge lines and dashes: eight bars across u, each a sixteenth
            // of the tile wide, with bare asphalt at both ends of v.
            if (crossing) {
                const float t = u * 8;
                return (t - std::floor(t) < 0.5f && v > 0.15f && v < 0.85f) ? line : ground;
            }
            // Edge lines sit one line width in from the border: at 0.03 they cover u 0.03..0.06
            // and 0.94..0.97.
            const bool nearEdge = (u > width && u < 2 * width) || (u > 1 - 2 * width && u < 1 - width);
            if (edges && nearEdge) return line;
            if (dashes > 0 && std::fabs(u - 0.5f) < width * 0.5f) {
                const float t = v * dashes;
                // The painted half comes first in each period, so the pattern continues when tiles
                // follow each other along v.
                if (t - std::floor(t) < 0.5f) return line;
            }
            return ground;
        });
    } else {  // gradient
        const auto c = r.Colors("colors", {white, black}, 2);
        const std::string dir = r.Choice("direction", {"vertical", "horizontal", "radial"});
        Fill(img, [&](float u, float v, int, int) {
            // Doubling the distance reaches 1 at the middle of each side; the corners lie farther
            // out and are held at the last colour.
            float t = dir == "vertical" ? v : dir == "horizontal" ? u : std::min(1.0f, std::hypot(u - 0.5f, v - 0.5f) * 2);
            const float pos = t * static_cast<float>(c.size() - 1);
            // Three colours at t = 0.75 give pos 1.5, hence i = 1 and an even blend of the second
            // and third. The cap keeps i + 1 inside the list when t is 1.
            const std::size_t i = std::min(static_cast<std::size_t>(pos), c.size() - 2);
            return Mix(c[i], c[i + 1], pos - static_cast<float>(i));
        });
    }
    r.CheckUnknown();
    return img;
}

}  // namespace platform
