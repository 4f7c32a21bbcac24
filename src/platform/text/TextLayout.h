#pragma once
// Lays a text out in lines: advances and kerning from a metrics source, line breaks at spaces,
// between CJK characters (never before closing or after opening punctuation) and at '\n', a
// word longer than the line broken between letters, and each line aligned within the block.
// Pure computation in pixels of one font size; labels scale the result into UI units.
// Coordinates: x to the right from the block's left edge, y downwards from its top edge.
#include <string_view>
#include <vector>

namespace platform {

struct LineMetrics {
    float ascent = 0;      // baseline below the line's top
    float descent = 0;     // below the baseline, positive
    float lineHeight = 0;  // from one baseline to the next
};

// Where the layout learns glyph sizes (the font library, or a fixed table in tests).
class GlyphMetricsSource {
public:
    virtual ~GlyphMetricsSource() = default;
    virtual LineMetrics Line(int pixelSize) = 0;
    virtual float Advance(char32_t codePoint, int pixelSize) = 0;
    // Added between two neighbours on a line (usually negative or zero).
    virtual float Kerning(char32_t left, char32_t right, int pixelSize) = 0;
};

enum class TextAlignment { Left, Center, Right };

struct TextLayoutSettings {
    int pixelSize = 20;
    float maxWidth = 0;  // 0 or less: no wrapping
    float lineSpacing = 1.0f;
    TextAlignment alignment = TextAlignment::Left;
};

struct PlacedGlyph {
    char32_t codePoint;
    float x;         // the pen position (glyph origin)
    float baseline;  // y of its baseline
    int line;
};

struct TextLine {
    size_t first = 0;  // into TextLayoutResult::glyphs
    size_t count = 0;
    float width = 0;  // without trailing spaces
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;  // every character but line breaks and the spaces at wraps
    std::vector<TextLine> lines;
    float width = 0;  // of the block: maxWidth when wrapping, else the widest line
    float height = 0;
    LineMetrics metrics;
};

class TextLayout {
public:
    static TextLayoutResult Lay(std::u32string_view text, const TextLayoutSettings& settings,
                                GlyphMetricsSource& metrics);
    // The same into `result`, whose lists keep their storage (a label laid out again allocates
    // only when it grows).
    static void Lay(std::u32string_view text, const TextLayoutSettings& settings, GlyphMetricsSource& metrics,
                    TextLayoutResult& result);
    // Whether a line may end between these two neighbours (the space rule aside).
    static bool MayBreakBetween(char32_t left, char32_t right);
    static bool IsCjk(char32_t codePoint);
};

}  // namespace platform
