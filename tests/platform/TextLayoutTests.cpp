// Line breaking, alignment and spacing of the text layout over a fixed-width fake font, and
// the UTF-8 helpers it is fed through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/TextLayout.h"
#include "platform/text/Utf8.h"

namespace platform {
namespace {

// Latin 10 pixels wide, CJK 20; "AV" kerns by -3. Ascent 8, descent 2, lines 12 apart.
class FixedMetrics : public GlyphMetricsSource {
public:
    LineMetrics Line(int) override { return {8, 2, 12}; }
    float Advance(char32_t c, int) override { return TextLayout::IsCjk(c) ? 20.0f : 10.0f; }
    float Kerning(char32_t l, char32_t r, int) override { return l == U'A' && r == U'V' ? -3.0f : 0.0f; }
};

// Rebuilds what each line shows from its range of glyphs, so wrapping can be compared as plain
// strings. A line with a count of 0 comes out as "", which is how the blank line in "a\n\nb" is
// seen.
std::vector<std::string> Lines(const TextLayoutResult& result) {
    std::vector<std::string> lines;
    for (const TextLine& line : result.lines) {
        std::u32string text;
        for (size_t g = line.first; g < line.first + line.count; ++g)
            text.push_back(result.glyphs[g].codePoint);
        lines.push_back(EncodeUtf8(text));
    }
    return lines;
}

// A maxWidth of 0 means no wrapping: "Visit the Shop" stays whole at 0 but breaks at 90. The
// metrics live only for this call, so the result must not be asked to measure anything later.
TextLayoutResult Lay(const std::string& text, float maxWidth, TextAlignment alignment = TextAlignment::Left,
                     float lineSpacing = 1.0f) {
    FixedMetrics metrics;
    TextLayoutSettings settings;
    settings.maxWidth = maxWidth;
    settings.alignment = alignment;
    settings.lineSpacing = lineSpacing;
    return TextLayout::Lay(DecodeUtf8(text), settings, metrics);
}

TEST(TextLayout, BreaksLinesAtSpacesBetweenCjkCharactersAndInsideOverlongWords) {
    struct Case {
        const char* text;
        float maxWidth;
        std::vector<std::string> lines;
    };
    // Widths follow from the fake font. "Visit the" is 9 x 10 = 90, so at 89 the break moves back
    // to the previous space, and "the Shop" at 80 fits the second line. At 60 three CJK characters
    // fill a line. In the mixed case "你获得了 120" needs 80 + 10 + 30 = 120, over the 100 allowed, so
    // the line ends at the space.
    const Case cases[] = {
        {"Visit the Shop", 0, {"Visit the Shop"}},
        {"Visit the Shop", 90, {"Visit the", "Shop"}},  // "Visit the" fills 90 exactly
        {"Visit the Shop", 89, {"Visit", "the Shop"}},
        {"Visit   the", 60, {"Visit", "the"}},  // the spaces at a wrap vanish
        {"Characters", 40, {"Char", "acte", "rs"}},
        {"a\n\nb", 0, {"a", "", "b"}},
        {"ends\n", 0, {"ends", ""}},
        {"宝石不足。去商店", 60, {"宝石不", "足。去", "商店"}},
        // No line starts with "。": "不" goes down alone rather than leave it at a line's start.
        {"宝石不足。去商店", 40, {"宝石", "不", "足。", "去商", "店"}},
        {"你获得了 120 金币！", 100, {"你获得了", "120 金币！"}},
        {"「商店」", 40, {"「商", "店」"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Lines(Lay(c.text, c.maxWidth)), c.lines) << c.text << " in " << c.maxWidth;
}

TEST(TextLayout, PlacesGlyphsWithKerningAlignmentAndLineSpacing) {
    TextLayoutResult kerned = Lay("AVA", 0);
    ASSERT_EQ(kerned.glyphs.size(), 3u);
    // The second glyph sits at 10 - 3 = 7 and the third at 7 + 10 = 17, because V followed by A
    // has no kerning. The last advance brings the width to 27.
    EXPECT_FLOAT_EQ(kerned.glyphs[1].x, 7.0f);
    EXPECT_FLOAT_EQ(kerned.glyphs[2].x, 17.0f);
    EXPECT_FLOAT_EQ(kerned.width, 27.0f);

    const struct {
        TextAlignment alignment;
        float firstX;
    } alignments[] = {{TextAlignment::Left, 0}, {TextAlignment::Center, 10}, {TextAlignment::Right, 20}};
    for (const auto& a : alignments) {
        // The space dropped at the wrap leaves no glyph behind, so index 2 is the "c" that opens
        // line two. Line one has 40 - 20 = 20 to spare: centring puts half of it in front and
        // right alignment all of it.
        TextLayoutResult r = Lay("ab cdef", 40, a.alignment, 1.5f);
        ASSERT_EQ(Lines(r), (std::vector<std::string>{"ab", "cdef"}));
        EXPECT_FLOAT_EQ(r.glyphs[0].x, a.firstX) << "line one, 20 wide in 40";
        EXPECT_FLOAT_EQ(r.glyphs[2].x, 0.0f) << "line two fills the width";
        EXPECT_FLOAT_EQ(r.glyphs[0].baseline, 8.0f);
        // The first baseline is the ascent, and the next lies 12 x 1.5 = 18 lower. Spacing
        // stretches the step between lines but not the last line, hence a height of 18 + 12 = 30.
        EXPECT_FLOAT_EQ(r.glyphs[2].baseline, 8.0f + 18.0f);
        EXPECT_FLOAT_EQ(r.height, 18.0f + 12.0f);
        EXPECT_FLOAT_EQ(r.width, 40.0f);
    }
    // Empty text has no lines at all, whereas "ends\n" above yields a trailing empty one.
    EXPECT_TRUE(Lay("", 100).lines.empty());
    EXPECT_FLOAT_EQ(Lay("", 100).height, 0.0f);
}

TEST(Utf8, DecodesEncodesAndPopsWholeCodePoints) {
    // One character each of 1, 2, 3 and 4 bytes: 10 bytes, yet a length of 4.
    const std::string mixed = "Aé國😀";
    EXPECT_EQ(DecodeUtf8(mixed), (std::u32string{U'A', U'é', U'國', U'😀'}));
    EXPECT_EQ(EncodeUtf8(DecodeUtf8(mixed)), mixed);
    EXPECT_EQ(Utf8Length(mixed), 4u);

    std::string text = mixed;
    // The fifth pop meets an already empty string and must leave it so.
    const std::vector<std::string> after = {"Aé國", "Aé", "A", "", ""};
    for (const std::string& expected : after) {
        PopUtf8(text);
        EXPECT_EQ(text, expected);
    }

    // A stray continuation byte, a truncated sequence and an overlong form each decode to U+FFFD.
    EXPECT_EQ(DecodeUtf8("a\x80"
                         "b"),
              (std::u32string{U'a', 0xFFFD, U'b'}));
    // Every byte of a bad sequence is replaced separately, so two bytes give two U+FFFD here and
    // in the overlong case below, which must not turn into "/".
    EXPECT_EQ(DecodeUtf8("\xE5\x9C"), (std::u32string{0xFFFD, 0xFFFD}));
    EXPECT_EQ(DecodeUtf8("\xC0\xAF"), (std::u32string{0xFFFD, 0xFFFD}));
    // Popping damaged text takes off the stray byte alone and spares the "b" before it.
    std::string broken = "ab\x80";
    PopUtf8(broken);
    EXPECT_EQ(broken, "ab");
}

TEST(Utf8, TrimSpacesDropsBlanksOfAnyScriptAtTheEndsOnly) {
    // U+3000 and U+00A0 take several bytes in UTF-8, so trimming has to work on code points. Text
    // made of blanks alone shrinks to nothing.
    const struct {
        const char* text;
        const char* trimmed;
    } cases[] = {
        {"  Anna  ", "Anna"},  {"\tA b\n", "A b"},       {"   ", ""}, {"", ""}, {"\u3000张三\u3000", "张三"},
        {"\u3000\u00A0 ", ""}, {"a\u3000b", "a\u3000b"},
    };
    for (const auto& c : cases) EXPECT_EQ(TrimSpaces(c.text), c.trimmed) << '"' << c.text << '"';
}

}  // namespace
}  // namespace platform
