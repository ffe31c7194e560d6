/*
 * Turns font files into glyph bitmaps and icon names into code points. FontLibrary::Atlas finds or
 * loads a face, then finds or creates the atlas for that face and pixel size and stamps it with
 * the current frame; EndFrame drops atlases whose stamp is too old. The atlas rasterises a glyph
 * on its first Get, packs it into a single-channel image and gives the image a new version.
 * Atlases refer to faces by address, so faces stay loaded for the library's life and, being
 * declared first, are destroyed after the atlases.
 */
#include "platform/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/ui/Utf8.h"

// The rasteriser compiled into this file alone (static), so no other user of
// stb_truetype can clash with it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace platform {

// Owns the bytes of a font file together with the stb_truetype record that points into them. The
// bytes must stay unchanged and at the same address while info_ is in use, which is why Load fills
// data_ on the heap object before initialising info_.
class FontFace {
public:
    static std::unique_ptr<FontFace> Load(const std::string& file, std::string& error) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            error = "cannot open " + file;
            return nullptr;
        }
        auto face = std::unique_ptr<FontFace>(new FontFace());
        face->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        const auto* bytes = reinterpret_cast<const unsigned char*>(face->data_.data());
        // The header at the start of a font file takes 12 bytes, so a shorter file is turned down
        // before stb_truetype reads it; -1 leads to the same error as an unknown format.
        const int offset = face->data_.size() >= 12 ? stbtt_GetFontOffsetForIndex(bytes, 0) : -1;
        if (offset < 0 || !stbtt_InitFont(&face->info_, bytes, offset)) {
            error = file + " is not a TrueType font";
            return nullptr;
        }
        return face;
    }
    const stbtt_fontinfo* info() const { return &info_; }

private:
    FontFace() = default;
    std::string data_;
    stbtt_fontinfo info_{};
};

// ---- GlyphAtlas ---------------------------------------------------------

namespace {
// One counter for every atlas, so a version is never seen twice (even on a
// new atlas at the address of an old one): the GL side's cache stays right.
std::uint64_t NextVersion() {
    static std::uint64_t counter = 0;
    return ++counter;
}
}  // namespace

GlyphAtlas::GlyphAtlas(const FontFace& face, int pixelSize)
    : face_(face), pixelSize_(pixelSize), scale_(stbtt_ScaleForMappingEmToPixels(face.info(), static_cast<float>(pixelSize))) {
    // Font metrics come in the face's own units and are scaled to pixels: with 2048 units per em
    // at 32 pixels the scale is 1/64, so an ascent of 1900 units becomes about 29.7.
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(face.info(), &ascent, &descent, &gap);
    ascent_ = ascent * scale_;
    descent_ = descent * scale_;
    lineGap_ = gap * scale_;
    image_.width = kWidth;
    image_.height = kInitialHeight;
    image_.pixels.assign(static_cast<std::size_t>(kWidth) * kInitialHeight, 0);
    image_.version = NextVersion();
}

bool GlyphAtlas::Has(char32_t codepoint) const { return stbtt_FindGlyphIndex(face_.info(), static_cast<int>(codepoint)) != 0; }

float GlyphAtlas::Kerning(char32_t left, char32_t right) const {
    return stbtt_GetCodepointKernAdvance(face_.info(), static_cast<int>(left), static_cast<int>(right)) * scale_;
}

// Shelf packing: glyphs fill rows left to right; the atlas doubles in height
// (texel coordinates stay valid) until kMaxHeight.
bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
    // The padding goes to the right of and above the next shelf, keeping neighbours a texel apart.
    // A 20x30 glyph in an empty atlas lands at (0, 0) and moves the next one to x = 21, on a shelf
    // 31 high.
    w += kPadding;
    h += kPadding;
    if (w > kWidth) return false;
    if (shelfX_ + w > kWidth) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    // The width is fixed, so growing only appends zeroed rows and leaves existing pixels at their
    // index y * kWidth + x. From 256 the height can double four times to 4096; after that the
    // glyph is refused, and x and y are left untouched.
    while (shelfY_ + h > image_.height) {
        if (image_.height * 2 > kMaxHeight) return false;
        image_.height *= 2;
        image_.pixels.resize(static_cast<std::size_t>(kWidth) * image_.height, 0);
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

// Works on a miss by rasterising and caching. Entries are not erased and unordered_map keeps
// element addresses on rehash, so the returned reference holds for the atlas's life.
const Glyph& GlyphAtlas::Get(char32_t codepoint) {
    if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
    const stbtt_fontinfo* info = face_.info();
    int index = stbtt_FindGlyphIndex(info, static_cast<int>(codepoint));
    // Index 0 is the face's missing-glyph box, which is what remains if the replacement character
    // is absent too.
    if (index == 0 && codepoint != kReplacementCharacter) index = stbtt_FindGlyphIndex(info, static_cast<int>(kReplacementCharacter));
    Glyph g;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(info, index, &advance, &bearing);
    g.advance = advance * scale_;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // y down
    stbtt_GetGlyphBitmapBox(info, index, scale_, scale_, &x0, &y0, &x1, &y1);
    g.x0 = x0;
    g.x1 = x1;
    // Flipping the axis also swaps the two edges: a box from -12 to 3 with y down becomes -3 to 12
    // with y up.
    g.y0 = -y1;  // y up
    g.y1 = -y0;
    const int w = x1 - x0, h = y1 - y0;
    // A glyph that finds no room is cached as well, with placed false: its advance still moves the
    // pen, and it is not tried again in this atlas.
    if (w > 0 && h > 0 && Place(w, h, g.atlasX, g.atlasY)) {
        stbtt_MakeGlyphBitmap(info, &image_.pixels[static_cast<std::size_t>(g.atlasY) * kWidth + g.atlasX], w, h, kWidth,
                              scale_, scale_, index);
        g.placed = true;
        image_.version = NextVersion();
    }
    if (w <= 0 || h <= 0) g.x1 = g.x0;  // nothing to draw (a space)
    return glyphs_.emplace(codepoint, g).first->second;
}

// ---- FontLibrary --------------------------------------------------------

namespace {

std::string FaceFile(const std::string& name) {
    if (name == kIconFontName) return kIconFontFile;
    return std::string(kDejaVuFontDir) + "/" + name + ".ttf";
}

constexpr const char* kDefaultFace = "DejaVuSans";
constexpr int kMaxPixelSize = 512;

}  // namespace

FontLibrary::FontLibrary(Log* log) : log_(log) {}
FontLibrary::~FontLibrary() = default;

// Loads a face on first request and stores failures as null, so a bad name costs one file access
// and one warning.
const FontFace* FontLibrary::Face(const std::string& name) {
    auto it = faces_.find(name);
    if (it == faces_.end()) {
        std::string error;
        // Only plain names: a face name never reaches outside the font folders.
        const bool plain = !name.empty() && name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
        auto face = plain ? FontFace::Load(FaceFile(name), error) : nullptr;
        if (!face && log_) {
            log_->Warning("font \"" + name + "\": " + (plain ? error : "not a font name") +
                          (name == kDefaultFace ? "; text is not drawn" : "; drawing with " + std::string(kDefaultFace)));
        }
        it = faces_.emplace(name, std::move(face)).first;
    }
    if (it->second) return it->second.get();
    // The default face must not fall back to itself, or a missing DejaVuSans would recurse without
    // end.
    return name == kDefaultFace ? nullptr : Face(kDefaultFace);
}

GlyphAtlas* FontLibrary::Atlas(const std::string& face, int pixelSize) {
    const FontFace* f = Face(face);
    if (!f) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    // Keyed by the face actually found, so names that fall back to the default share its atlases.
    AtlasSlot& slot = atlases_[{f, pixelSize}];
    if (!slot.atlas) slot.atlas = std::make_unique<GlyphAtlas>(*f, pixelSize);
    slot.lastFrame = frame_;
    return slot.atlas.get();
}

// With keepFrames 2, an atlas last used in frame 10 survives the ends of frames 10 and 11 and goes
// at the end of frame 12 (10 + 2 < 13). Pointers from Atlas must therefore not be kept past this
// call.
void FontLibrary::EndFrame(int keepFrames) {
    ++frame_;
    std::erase_if(atlases_, [&](const auto& entry) { return entry.second.lastFrame + keepFrames < frame_; });
}

// The package's codepoint list is a Sass map, one `"name": hex,` a line.
std::optional<char32_t> FontLibrary::Icon(const std::string& name) {
    if (!icons_) {
        // Created before the file is opened, so a missing list leaves an empty map and is neither
        // reopened nor logged again.
        icons_.emplace();
        std::ifstream in(kIconCodepointFile);
        if (!in && log_) log_->Warning(std::string("icon names: cannot open ") + kIconCodepointFile + "; icons are not drawn");
        std::string line;
        while (std::getline(in, line)) {
            // Lines lacking a quoted name followed by a colon are skipped. For `"x": 41,` the name
            // is x, and the hex read stops at the comma, giving 0x41; zero and values above
            // 0x10FFFF are dropped.
            const auto q0 = line.find('"');
            const auto q1 = q0 == std::string::npos ? q0 : line.find('"', q0 + 1);
            const auto colon = q1 == std::string::npos ? q1 : line.find(':', q1);
            if (colon == std::string::npos) continue;
            std::istringstream hex(line.substr(colon + 1));
            unsigned long cp = 0;
            if (hex >> std::hex >> cp && cp > 0 && cp <= 0x10FFFF) (*icons_)[line.substr(q0 + 1, q1 - q0 - 1)] = static_cast<char32_t>(cp);
        }
    }
    if (auto it = icons_->find(name); it != icons_->end()) return it->second;
    return std::nullopt;
}

}  // namespace platform
