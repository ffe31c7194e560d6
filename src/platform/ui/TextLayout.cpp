/*
 * Places each character of a string in a box, in pixels. BreakLines first splits the text into
 * ranges of code points and measures them; LayOutText then drops lines that do not fit, aligns the
 * block and walks each range with a pen. Both passes add kerning and advance the same way, so the
 * measured widths match the drawn positions.
 */
#include "platform/ui/TextLayout.h"

#include <cmath>

namespace platform {

namespace {

struct Line {
    std::size_t begin = 0, end = 0;  // code points of the text, end excluded
    float width = 0;
};

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

// Width of text[begin, end) without its trailing spaces.
float Measure(GlyphAtlas& atlas, const std::u32string& text, std::size_t begin, std::size_t end) {
    while (end > begin && IsSpace(text[end - 1])) --end;
    float w = 0;
    for (std::size_t i = begin; i < end; ++i) {
        if (i > begin) w += atlas.Kerning(text[i - 1], text[i]);
        w += atlas.Get(text[i]).advance;
    }
    return w;
}

// Gives at least one line, even for empty text, and an empty last line after a final '\n'.
// LayOutText relies on this when it subtracts 1 from the line count.
std::vector<Line> BreakLines(GlyphAtlas& atlas, const std::u32string& text, float maxWidth, bool wrap) {
    std::vector<Line> lines;
    std::size_t begin = 0;
    while (true) {
        std::size_t end = text.find(U'\n', begin);
        if (end == std::u32string::npos) end = text.size();
        // One paragraph: greedy lines, each broken at its last space that fits.
        std::size_t lineBegin = begin, i = begin;
        float pen = 0;
        std::size_t lastBreak = std::u32string::npos;  // index just after a space
        while (i < end) {
            const char32_t c = text[i];
            const float advance = atlas.Get(c).advance + (i > lineBegin ? atlas.Kerning(text[i - 1], c) : 0);
            // Spaces never start a new line, they hang past the edge. The first character of a
            // line always stays, however narrow the box, so the loop moves on. The 0.01 absorbs
            // rounding in the sum.
            if (wrap && !IsSpace(c) && i > lineBegin && pen + advance > maxWidth + 0.01f) {
                // With letters 10 wide, a space 5 and a limit of 50, "aaa bbb" overflows at the
                // second b (55) and is cut after the space; a word without a space before it is
                // cut at the character itself.
                const std::size_t cut = lastBreak != std::u32string::npos && lastBreak > lineBegin ? lastBreak : i;
                lines.push_back({lineBegin, cut, 0});
                lineBegin = cut;
                while (lineBegin < end && IsSpace(text[lineBegin])) ++lineBegin;
                // Measure the new line from its start.
                i = lineBegin;
                pen = 0;
                lastBreak = std::u32string::npos;
                continue;
            }
            pen += advance;
            if (IsSpace(c)) lastBreak = i + 1;
            ++i;
        }
        lines.push_back({lineBegin, end, 0});
        if (end == text.size()) break;
        begin = end + 1;
    }
    for (Line& l : lines) {
        std::size_t e = l.end;
        if (e > l.begin && text[e - 1] == U'\r') --e;  // Windows line ends
        l.end = e;
        l.width = Measure(atlas, text, l.begin, l.end);
    }
    return lines;
}

}  // namespace

TextLayout LayOutText(GlyphAtlas& atlas, const std::u32string& text, const Rect& box, const TextLayoutSettings& settings) {
    TextLayout out;
    out.lineHeight = atlas.lineHeight() * settings.lineSpacing;
    std::vector<Line> lines = BreakLines(atlas, text, box.width, settings.wrap);
    const float ascent = atlas.ascent(), descent = atlas.descent();
    if (settings.truncate) {
        // Lines past the bottom of the box go (the first one always stays).
        const float room = box.height - (ascent - descent);
        // The first line needs only ascent minus descent, each further one a full line height.
        // With 16 and 20 in a box 50 high, room is 34 and two lines fit. The small addition keeps
        // a line that fits exactly.
        const std::size_t fit = room < 0 || out.lineHeight <= 0 ? 1 : static_cast<std::size_t>(std::floor(room / out.lineHeight + 1e-3f)) + 1;
        if (lines.size() > fit) lines.resize(fit);
    }
    // Relies on TextAnchor's order, three columns to a row: MiddleRight is 5, so column 2 and row
    // 1.
    const int column = static_cast<int>(settings.alignment) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(settings.alignment) / 3;     // 0 upper, 1 middle, 2 lower
    const float blockHeight = (ascent - descent) + out.lineHeight * static_cast<float>(lines.size() - 1);
    const float top = box.y + box.height;
    float firstBaseline = top - ascent;
    if (row == 1) firstBaseline = top - (box.height - blockHeight) * 0.5f - ascent;
    if (row == 2) firstBaseline = box.y + blockHeight - ascent;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const Line& l = lines[n];
        out.lineWidths.push_back(l.width);
        float x = box.x;
        // The width leaves out trailing spaces, so they do not shift centred or right-aligned
        // text, though they still get glyph entries.
        if (column == 1) x = box.x + (box.width - l.width) * 0.5f;
        if (column == 2) x = box.x + box.width - l.width;
        // Whole pixels for the start of each line keep the glyphs crisp.
        float pen = std::round(x);
        const float baseline = std::round(firstBaseline - out.lineHeight * static_cast<float>(n));
        for (std::size_t i = l.begin; i < l.end; ++i) {
            if (i > l.begin) pen += atlas.Kerning(text[i - 1], text[i]);
            const Glyph& g = atlas.Get(text[i]);
            out.glyphs.push_back({text[i], pen, baseline, &g, static_cast<int>(n)});
            pen += g.advance;
        }
    }
    return out;
}

}  // namespace platform
