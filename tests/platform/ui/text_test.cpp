// UTF-8 decoding, text layout (wrapping, alignment, lines) and the outline
// of image fills, on the CPU.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/CanvasBatcher.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Utf8.h"

using namespace platform;

// A broken sequence yields one replacement for the bytes that could still have begun a valid
// character, and decoding resumes at the first byte that could not. So E2 82 cut short gives one,
// while E0 80 AF gives three: 80 may not follow E0, which leaves E0 alone and then two stray
// continuation bytes. ED A0 and F4 90 fail at their second byte in the same way.
TEST(Utf8, DecodesCodePointsAndReplacesBadBytes) {
    constexpr char32_t R = kReplacementCharacter;
    struct Case {
        const char* what;
        // A std::string, so that a row may hold a nul, given there with its length. Some literals
        // are split, as in "\x80" "b", because the hex escape would otherwise swallow the b as
        // another digit.
        std::string bytes;
        std::u32string expected;
    };
    const Case cases[] = {
        {"ascii", "Go!", U"Go!"},
        {"two-byte letters", "h\xC3\xA9llo", U"h\u00E9llo"},
        {"three-byte euro sign", "5\xE2\x82\xAC", U"5\u20AC"},
        {"four-byte emoji", "\xF0\x9F\x98\x80!", U"\U0001F600!"},
        {"stray continuation byte", "a\x80" "b", {U'a', R, U'b'}},
        {"invalid lead byte", "\xFF", {R}},
        {"sequence cut short by the end", "ok\xE2\x82", {U'o', U'k', R}},
        {"sequence cut short by ascii", "\xE2\x82" "x", {R, U'x'}},
        {"overlong slash", "\xC0\xAF", {R, R}},
        {"overlong three-byte form", "\xE0\x80\xAF", {R, R, R}},
        {"surrogate half", "\xED\xA0\x80", {R, R, R}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"embedded nul", std::string("a\0b", 3), {U'a', U'\0', U'b'}},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.expected) << c.what;
}

// fonts owns the atlas and must stay declared before it, since the atlas initialiser calls into
// fonts. A failed ASSERT in SetUp keeps the test body from running on a null atlas.
class TextLayoutTest : public ::testing::Test {
protected:
    FontLibrary fonts;
    GlyphAtlas* atlas = fonts.Atlas("DejaVuSans", 20);
    void SetUp() override { ASSERT_NE(atlas, nullptr) << "DejaVu Sans is missing (fonts-dejavu-core, see scripts/setup)"; }

    TextLayout Lay(const std::string& text, Rect box, TextAnchor alignment = TextAnchor::UpperLeft, bool wrap = true) {
        // Everything but alignment and wrapping stays at the settings' defaults. The text is
        // decoded first, as the layout works on code points and not bytes.
        TextLayoutSettings s;
        s.alignment = alignment;
        s.wrap = wrap;
        return LayOutText(*atlas, DecodeUtf8(text), box, s);
    }
};

TEST_F(TextLayoutTest, WrapsAtSpacesInsideTheBoxAndBreaksLongWords) {
    const Rect box{10, 20, 120, 300};
    const TextLayout l = Lay("the quick brown fox jumps over the lazy dog", box);
    EXPECT_GT(l.lineCount(), 2);
    // Half a unit of slack for rounding. The space at which a line breaks stays in the glyph list
    // as the last glyph of the upper line, which the loop below uses to tell a break between
    // words.
    for (float w : l.lineWidths) EXPECT_LE(w, box.width + 0.5f);
    // No word is split: each line starts with a letter that follows a space.
    for (std::size_t i = 1; i < l.glyphs.size(); ++i)
        if (l.glyphs[i].line != l.glyphs[i - 1].line) EXPECT_EQ(l.glyphs[i - 1].codepoint, U' ') << i;
    // A word wider than the box breaks between letters, and no line overflows.
    const TextLayout longWord = Lay("Mechapolismechapolismechapolis", {0, 0, 60, 200});
    EXPECT_GT(longWord.lineCount(), 2);
    for (float w : longWord.lineWidths) EXPECT_LE(w, 60.5f);
    // Without wrapping there is one line per paragraph.
    EXPECT_EQ(Lay("the quick brown fox jumps over the lazy dog", box, TextAnchor::UpperLeft, false).lineCount(), 1);
    // \r\n counts as one break and the empty paragraph keeps its line: one, two, an empty line,
    // four.
    EXPECT_EQ(Lay("one\ntwo\r\n\nfour", box, TextAnchor::UpperLeft, false).lineCount(), 4);
}

TEST_F(TextLayoutTest, AlignsLinesAndTheBlockInTheBox) {
    const Rect box{100, 100, 300, 200};
    struct Case {
        TextAnchor anchor;
        float expectLeft;    // where the line starts, or NAN to skip
        float expectRight;   // where the line ends, or NAN
        int row;             // 0 top, 1 middle, 2 bottom
    };
    const TextLayout probe = Lay("Score", box);
    // Measured from a first layout, so the expected centre follows the font's real metrics instead
    // of a fixed number.
    const float width = probe.lineWidths[0];
    const Case cases[] = {
        {TextAnchor::UpperLeft, 100, NAN, 0},
        {TextAnchor::MiddleCenter, 100 + (300 - width) / 2, NAN, 1},
        {TextAnchor::LowerRight, NAN, 400, 2},
    };
    for (const Case& c : cases) {
        const TextLayout l = Lay("Score", box, c.anchor);
        ASSERT_EQ(l.glyphs.size(), 5u);
        const float left = l.glyphs.front().x;
        const float right = l.glyphs.back().x + l.glyphs.back().glyph->advance;
        if (!std::isnan(c.expectLeft)) EXPECT_NEAR(left, c.expectLeft, 1.0f);
        if (!std::isnan(c.expectRight)) EXPECT_NEAR(right, c.expectRight, 1.0f);
        // y grows upward, so the box's top is 100 + 200 = 300. descent is added just like ascent,
        // being negative below the baseline.
        const float top = l.glyphs[0].baseline + atlas->ascent();
        const float bottom = l.glyphs[0].baseline + atlas->descent();
        if (c.row == 0) EXPECT_NEAR(top, 300, 1.0f);
        if (c.row == 1) EXPECT_NEAR((top + bottom) / 2, 200, 1.0f);
        if (c.row == 2) EXPECT_NEAR(bottom, 100, 1.0f);
    }
}

TEST_F(TextLayoutTest, MultiByteCharactersAreOneGlyphAndBadBytesAReplacement) {
    const TextLayout l = Lay("\xC3\xA9t\xC3\xA9 \xE2\x82\xAC", {0, 0, 500, 100});
    ASSERT_EQ(l.glyphs.size(), 5u);  // é t é space €
    EXPECT_EQ(l.glyphs[4].codepoint, U'\u20AC');
    EXPECT_TRUE(l.glyphs[4].glyph->placed);
    const TextLayout bad = Lay("a\xFF" "b\xE2\x82", {0, 0, 500, 100});
    ASSERT_EQ(bad.glyphs.size(), 4u);
    EXPECT_EQ(bad.glyphs[1].codepoint, kReplacementCharacter);
    EXPECT_TRUE(bad.glyphs[1].glyph->placed);  // DejaVu draws U+FFFD
    EXPECT_GT(bad.glyphs[1].glyph->advance, 0);
}

TEST(Fonts, BoldFaceIconsAndMissingFonts) {
    FontLibrary fonts;
    GlyphAtlas* regular = fonts.Atlas("DejaVuSans", 32);
    GlyphAtlas* bold = fonts.Atlas("DejaVuSans-Bold", 32);
    ASSERT_TRUE(regular && bold);
    EXPECT_NE(regular, bold);
    EXPECT_GT(bold->Get(U'W').advance, regular->Get(U'W').advance);  // bold is wider
    EXPECT_EQ(fonts.Atlas("DejaVuSans", 32), regular);                // cached per face and size
    // Names outside the font folder, or faces that do not exist, fall back to DejaVu Sans.
    EXPECT_EQ(fonts.Atlas("../../etc/passwd", 32), regular);
    // The same pointer as regular, so a fallback shares the cached atlas of that size; the size
    // asked for has to be 32 here too for the comparison to hold.
    EXPECT_EQ(fonts.Atlas("NoSuchFace", 32), regular);
    // Icons by name, from the icon font's codepoint list.
    const auto home = fonts.Icon("home");
    ASSERT_TRUE(home.has_value()) << "Material Design icons missing (fonts-material-design-icons-iconfont)";
    EXPECT_EQ(*home, 0xE88Au);
    EXPECT_FALSE(fonts.Icon("no_such_icon").has_value());
    GlyphAtlas* icons = fonts.Atlas(kIconFontName, 48);
    ASSERT_TRUE(icons);
    EXPECT_TRUE(icons->Has(*home));
    const Glyph& g = icons->Get(*home);
    EXPECT_TRUE(g.placed);
    EXPECT_GT(g.x1 - g.x0, 24);
}

TEST(Fonts, AtlasGrowsAndKeepsGlyphsInPlace) {
    FontLibrary fonts;
    GlyphAtlas* atlas = fonts.Atlas("DejaVuSans", 96);
    // A copy, not a reference: a reference could point at the very record that the later lookup
    // returns, and the check would then compare it with itself.
    const Glyph first = atlas->Get(U'A');
    const int startHeight = atlas->image().height;
    // 351 code points at size 96 are enough to outgrow the starting height. Growing adds room, but
    // a glyph already placed has to keep its pixel position.
    for (char32_t c = 0x20; c < 0x17F; ++c) atlas->Get(c);
    EXPECT_GT(atlas->image().height, startHeight);
    const Glyph& again = atlas->Get(U'A');
    EXPECT_EQ(again.atlasX, first.atlasX);
    EXPECT_EQ(again.atlasY, first.atlasY);
}

namespace {
// Area and centroid of a polygon.
std::pair<float, Vector2> AreaAndCentroid(const std::vector<Vector2>& p) {
    // Shoelace sums: a is twice the signed area, so 3 * a is six times the area, the divisor the
    // centroid needs. The unit square gives a = 2, so area 1, and a centroid sum of (3, 3) over 6,
    // so (0.5, 0.5). The sign cancels, so either winding works, and so do concave outlines such as
    // a three-quarter pie.
    float a = 0;
    Vector2 c{0};
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vector2 u = p[i], v = p[(i + 1) % p.size()];
        const float cross = u.x * v.y - v.x * u.y;
        a += cross;
        c += (u + v) * cross;
    }
    // No points, or points on one line, leave a at 0; the centroid is then (0, 0) rather than a
    // division by zero.
    return {std::abs(a) / 2, a != 0 ? c / (3 * a) : Vector2{0}};
}
}  // namespace

TEST(ImageFill, CoversTheRightPartByMethodOriginAndDirection) {
    const Rect box{0, 0, 100, 100};  // centre (50, 50)
    struct Case {
        const char* what;
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        float area;       // of the box
        Vector2 centroid;  // sign relative to the centre: -1, 0 or +1 per axis
    };
    const Case cases[] = {
        {"radial 360 from the top, clockwise: top-right quarter", FillMethod::Radial360, 2, true, 0.25f, 0.25f, {1, 1}},
        {"radial 360 from the top, counter-clockwise: top-left", FillMethod::Radial360, 2, false, 0.25f, 0.25f, {-1, 1}},
        {"radial 360 from the bottom, clockwise: bottom-left", FillMethod::Radial360, 0, true, 0.25f, 0.25f, {-1, -1}},
        {"radial 360 three quarters from the right", FillMethod::Radial360, 1, false, 0.75f, 0.75f, {-1, 1}},
        {"radial 360 full", FillMethod::Radial360, 0, true, 1.0f, 1.0f, {0, 0}},
        {"radial 180 from the bottom edge, half, clockwise: left half", FillMethod::Radial180, 0, true, 0.5f, 0.5f, {-1, 0}},
        {"radial 90 from bottom-left, half, clockwise: upper triangle", FillMethod::Radial90, 0, true, 0.5f, 0.5f, {-1, 1}},
        {"radial 90 from top-right, full", FillMethod::Radial90, 2, true, 1.0f, 1.0f, {0, 0}},
        {"horizontal from the right", FillMethod::Horizontal, 1, true, 0.3f, 0.3f, {1, 0}},
        {"vertical from the bottom", FillMethod::Vertical, 0, true, 0.6f, 0.6f, {0, -1}},
    };
    for (const Case& c : cases) {
        const auto poly = FillPolygon(box, c.method, c.origin, c.clockwise, c.amount);
        const auto [area, centroid] = AreaAndCentroid(poly);
        EXPECT_NEAR(area / 10000.0f, c.area, 0.002f) << c.what;
        for (int axis = 0; axis < 2; ++axis) {
            // The top-right quarter has its centroid at (75, 75), so 25 on both axes. The three
            // quarters that lack the bottom-right one give about (41.7, 58.3), so -8.3 and +8.3,
            // still well clear of the threshold of 1.
            const float off = centroid[axis] - 50;
            if (c.centroid[axis] > 0) EXPECT_GT(off, 1) << c.what << " axis " << axis;
            if (c.centroid[axis] < 0) EXPECT_LT(off, -1) << c.what << " axis " << axis;
            if (c.centroid[axis] == 0) EXPECT_NEAR(off, 0, 1) << c.what << " axis " << axis;
        }
        for (const Vector2& p : poly) EXPECT_TRUE(box.Contains(p)) << c.what;
    }
    // Nothing to draw gives no polygon at all: a zero amount, a NaN amount, and a box with no
    // width even when full.
    EXPECT_TRUE(FillPolygon(box, FillMethod::Radial360, 0, true, 0).empty());
    EXPECT_TRUE(FillPolygon(box, FillMethod::Radial360, 0, true, NAN).empty());
    EXPECT_TRUE(FillPolygon({0, 0, 0, 10}, FillMethod::Horizontal, 0, true, 1).empty());
}

TEST(Fonts, AtlasesNoTextUsesAreLetGo) {
    FontLibrary fonts;
    fonts.Atlas("DejaVuSans", 20);
    fonts.Atlas("DejaVuSans", 30);
    // Asking for size 20 in each frame is what keeps it. Size 30 was asked for once, before the
    // loop, and is gone by the end of it, so a pointer from Atlas must not be kept across frames
    // without asking again.
    for (int frame = 0; frame < 5; ++frame) {
        fonts.Atlas("DejaVuSans", 20);  // still shown
        fonts.EndFrame(2);
    }
    EXPECT_EQ(fonts.atlasCount(), 1u);
    ASSERT_NE(fonts.Atlas("DejaVuSans", 30), nullptr);  // made again when asked for
    EXPECT_EQ(fonts.atlasCount(), 2u);
}
