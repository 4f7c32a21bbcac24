/*
 * Breaks text into lines greedily in one forward pass, placing glyphs as it goes and cutting them
 * back to the last break opportunity when a character no longer fits. The outer loop makes one
 * line per turn; the inner loop walks its characters and asks the metrics source for kerning and
 * advance. Block size and alignment come last, because the shift of each line needs the final
 * block width.
 */
#include "platform/text/TextLayout.h"

#include <algorithm>
#include <string_view>

namespace platform {
namespace {

// Room for float error when a line fills its width exactly.
constexpr float WIDTH_EPSILON = 0.001f;

// U+3000 counts as a space here although it also lies in the CJK range. U+00A0 does not, so a
// no-break space offers no break and is not trimmed.
bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// No line may start with these.
bool IsClosing(char32_t c) {
    static constexpr std::u32string_view closing =
        U",.!?:;)]}%\u3001\u3002\uFF0C\uFF0E\uFF01\uFF1F\uFF1A\uFF1B\uFF09\uFF3D\uFF5D\u300B\u300D\u300F"
        U"\u3011\u3009\u3015\u201D\u2019\u2026\u30FC\uFF5E";
    return closing.find(c) != std::u32string_view::npos;
}

// No line may end with these.
bool IsOpening(char32_t c) {
    static constexpr std::u32string_view opening =
        U"([{\uFF08\uFF3B\uFF5B\u300A\u300C\u300E\u3010\u3008\u3014\u201C\u2018";
    return opening.find(c) != std::u32string_view::npos;
}

}  // namespace

bool TextLayout::IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FFF) || (c >= 0x3000 && c <= 0x312F) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

// The punctuation test comes first and wins: between U+4E00 and U+3002 the answer is false
// although both are CJK, while between U+4E00 and 'a' it is true.
bool TextLayout::MayBreakBetween(char32_t left, char32_t right) {
    if (IsClosing(right) || IsOpening(left)) return false;
    return IsCjk(left) || IsCjk(right);
}

TextLayoutResult TextLayout::Lay(std::u32string_view text, const TextLayoutSettings& settings,
                                 GlyphMetricsSource& metrics) {
    TextLayoutResult result;
    Lay(text, settings, metrics, result);
    return result;
}

void TextLayout::Lay(std::u32string_view text, const TextLayoutSettings& settings,
                     GlyphMetricsSource& metrics, TextLayoutResult& result) {
    result.glyphs.clear();
    result.lines.clear();
    result.width = result.height = 0;
    result.metrics = metrics.Line(settings.pixelSize);
    // An empty text has metrics but no lines. The height formula further down relies on at least
    // one line, since size() - 1 would wrap around.
    if (text.empty()) return;
    const int size = settings.pixelSize;
    const float step = result.metrics.lineHeight * settings.lineSpacing;
    const bool wrapping = settings.maxWidth > 0;
    const size_t n = text.size();

    size_t i = 0;
    int line = 0;
    while (true) {
        const size_t firstGlyph = result.glyphs.size();
        const float baseline = result.metrics.ascent + static_cast<float>(line) * step;
        float pen = 0, width = 0;
        char32_t previous = 0;
        bool hasPrevious = false;
        // The last place the line may end: where the next line starts, and this line's glyphs and
        // width if it ends there.
        size_t breakAt = std::u32string_view::npos, breakGlyphs = 0;
        float breakWidth = 0;
        bool endedByNewline = false, wrapped = false;
        size_t j = i;
        for (; j < n; ++j) {
            const char32_t c = text[j];
            if (c == U'\n') {
                endedByNewline = true;
                break;
            }
            // The break is noted before the fit test, so a character that overflows can itself
            // start the next line.
            if (hasPrevious && !IsSpace(c) && (IsSpace(previous) || MayBreakBetween(previous, c))) {
                breakAt = j;
                breakGlyphs = result.glyphs.size() - firstGlyph;
                breakWidth = width;
            }
            const float kerning = hasPrevious ? metrics.Kerning(previous, c, size) : 0.0f;
            const float advance = metrics.Advance(c, size);
            // Spaces do not trigger a wrap; they hang past the edge and are trimmed. The first
            // character of a line is placed even if it is too wide, so each turn consumes
            // something and the loop ends.
            if (wrapping && hasPrevious && !IsSpace(c) &&
                pen + kerning + advance > settings.maxWidth + WIDTH_EPSILON) {
                wrapped = true;
                // Without a noted break the word is cut right before c. At 10 pixels per character
                // and maxWidth 50, "aaa bbb" overflows at the second b; breakAt is 4 and
                // breakWidth 30, so the line keeps "aaa" and the next starts at the first b.
                if (breakAt != std::u32string_view::npos) {
                    result.glyphs.resize(firstGlyph + breakGlyphs);
                    width = breakWidth;
                    j = breakAt;
                }
                break;
            }
            result.glyphs.push_back({c, pen + kerning, baseline, line});
            pen += kerning + advance;
            if (!IsSpace(c)) width = pen;
            previous = c;
            hasPrevious = true;
        }
        while (result.glyphs.size() > firstGlyph && IsSpace(result.glyphs.back().codePoint))
            result.glyphs.pop_back();
        result.lines.push_back({firstGlyph, result.glyphs.size() - firstGlyph, width});
        ++line;
        if (endedByNewline) {
            // A newline at the very end still starts another turn, so "a\n" gives two lines, the
            // second empty.
            i = j + 1;
        } else if (wrapped) {
            i = j;
            while (i < n && IsSpace(text[i])) ++i;
            if (i == n) break;
        } else {
            break;
        }
    }

    float widest = 0;
    for (const TextLine& l : result.lines) widest = std::max(widest, l.width);
    result.width = wrapping ? settings.maxWidth : widest;
    // The last line counts its full line height, the others one step each: three lines of height
    // 20 at spacing 1.5 give 2 * 30 + 20 = 80.
    result.height = static_cast<float>(result.lines.size() - 1) * step + result.metrics.lineHeight;
    if (settings.alignment != TextAlignment::Left) {
        for (const TextLine& l : result.lines) {
            // This is negative when a single glyph is wider than maxWidth; centred, it then sticks
            // out equally on both sides.
            const float room = result.width - l.width;
            const float shift = settings.alignment == TextAlignment::Center ? room / 2 : room;
            for (size_t g = l.first; g < l.first + l.count; ++g) result.glyphs[g].x += shift;
        }
    }
}

}  // namespace platform
