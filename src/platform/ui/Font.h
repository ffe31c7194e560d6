#pragma once
// The fonts UI text and icons are drawn with: TrueType faces read with
// stb_truetype, each glyph rasterised once per face and pixel size into a
// glyph atlas that grows as new characters appear.
//
// Faces by name: "DejaVuSans" and "DejaVuSans-Bold" (fonts-dejavu-core),
// any other DejaVu face by its file name, and "MaterialIcons" (the Material
// Design icon font, fonts-material-design-icons-iconfont), whose glyphs are
// named by the package's codepoint list ("home", "star", "settings"...).
// A face that is missing or unreadable is logged once and replaced by
// DejaVuSans; if even that is missing, text draws nothing.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/gl/UiDrawList.h"

namespace platform {

class Log;

// Where the faces are looked for, as the Debian packages install them.
inline constexpr const char* kDejaVuFontDir = "/usr/share/fonts/truetype/dejavu";
inline constexpr const char* kIconFontFile = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
inline constexpr const char* kIconCodepointFile = "/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss";
inline constexpr const char* kIconFontName = "MaterialIcons";

// One glyph as rasterised: its box relative to the pen on the baseline
// (pixels, y up) and its place in the atlas (texels, top row first).
struct Glyph {
    float advance = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bitmap box; empty when x0 == x1
    int atlasX = 0, atlasY = 0;
    bool placed = false;  // false when the atlas had no room: the glyph is skipped
};

class FontFace;

// One face at one pixel size (the em square in pixels).
class GlyphAtlas {
public:
    static constexpr int kWidth = 1024;
    static constexpr int kInitialHeight = 256;
    static constexpr int kMaxHeight = 4096;
    static constexpr int kPadding = 1;

    GlyphAtlas(const FontFace& face, int pixelSize);

    // The glyph of a code point; a code point the face lacks draws as the
    // face's replacement character (or its missing-glyph box).
    const Glyph& Get(char32_t codepoint);
    float Kerning(char32_t left, char32_t right) const;
    bool Has(char32_t codepoint) const;

    int pixelSize() const { return pixelSize_; }
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }  // negative: below the baseline
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }
    const UiAtlasImage& image() const { return image_; }

private:
    bool Place(int w, int h, int& x, int& y);

    const FontFace& face_;
    int pixelSize_;
    float scale_;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    UiAtlasImage image_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
};

class FontLibrary {
public:
    explicit FontLibrary(Log* log = nullptr);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The atlas of a face at a pixel size (clamped to 1..512); nullptr when
    // no face at all can be read.
    GlyphAtlas* Atlas(const std::string& face, int pixelSize);
    // The code point of a Material Design icon by its name, if there is one.
    std::optional<char32_t> Icon(const std::string& name);

    // Ends a frame: atlases no text asked for in the last `keepFrames`
    // frames go (sizes left behind by a resized window), with their memory.
    void EndFrame(int keepFrames);
    std::size_t atlasCount() const { return atlases_.size(); }

private:
    const FontFace* Face(const std::string& name);

    Log* log_;
    std::map<std::string, std::unique_ptr<FontFace>> faces_;  // null: could not be read
    struct AtlasSlot {
        std::unique_ptr<GlyphAtlas> atlas;
        std::uint64_t lastFrame = 0;
    };
    std::map<std::pair<const FontFace*, int>, AtlasSlot> atlases_;
    std::uint64_t frame_ = 0;
    std::optional<std::unordered_map<std::string, char32_t>> icons_;
};

}  // namespace platform
