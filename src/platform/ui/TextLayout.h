#pragma once
// Lays a string out in a box: lines broken at '\n' and, with wrapping, at
// spaces (a word longer than the box breaks between characters), each line
// aligned left, centred or right, the block aligned to the top, middle or
// bottom of the box. Pixels throughout (screen space, y up), so one layout
// is exactly what is drawn.
#include <string>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace platform {

struct TextLayoutSettings {
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool truncate = false;  // drop the lines that do not fit the box's height
    float lineSpacing = 1;
};

struct LaidGlyph {
    char32_t codepoint = 0;
    float x = 0, baseline = 0;  // pen position
    const Glyph* glyph = nullptr;
    int line = 0;
};

struct TextLayout {
    std::vector<LaidGlyph> glyphs;   // drawable or not (spaces included), in text order
    std::vector<float> lineWidths;
    float lineHeight = 0;
    int lineCount() const { return static_cast<int>(lineWidths.size()); }
};

TextLayout LayOutText(GlyphAtlas& atlas, const std::u32string& text, const Rect& box, const TextLayoutSettings& settings);

}  // namespace platform
