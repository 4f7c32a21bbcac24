#pragma once
// A text: laid out (line breaks, alignment, spacing) and drawn from the glyph atlas in the
// label's colour, or a vertical gradient. Either shows a text as given (game code localises
// itself) or a localisation key, which it looks up again when the language changes. Glyphs are
// rasterised at the screen's pixel size (FontSize UI units times the screen scale), once, and
// the geometry is rebuilt only when the text, its settings or the screen scale change.
// Overflow: ResizeFreely (one line per '\n', the size follows the text), ResizeHeight (wraps in
// the width, the height follows), ClampContent (wraps, drops lines below the box) and
// ShrinkContent (wraps, and shrinks the font until the text fits the box, in at most MaxLines
// lines when that is set: a name plate stays one line however long the name).
//
// Template fields (beside the widget's): "text", "key" (a localisation key), "fontSize",
// "alignment": "left" | "center" | "right", "verticalAlignment": "top" | "middle" | "bottom",
// "overflow": "resize" | "resizeHeight" | "clamp" | "shrink", "lineSpacing", "maxLines", "gradient": bool,
// "gradientTop", "gradientBottom": colours (times the label's colour).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Color32.h"
#include "platform/text/TextLayout.h"
#include "platform/ui/UIWidget.h"

namespace platform {

enum class VerticalAlignment { Top, Middle, Bottom };
enum class LabelOverflow { ResizeFreely, ResizeHeight, ClampContent, ShrinkContent };

class UILabel : public UIWidget {
public:
    static constexpr float DEFAULT_FONT_SIZE = 24.0f;

    UILabel() = default;

    // The text shown.
    const std::string& Text() const { return shown_; }
    // Shows `text` as it is (and forgets any key).
    void SetText(std::string text);
    const std::string& Key() const { return key_; }
    // Shows the localised text of `key`, following language changes.
    void SetKey(std::string key);

    float FontSize() const { return fontSize_; }
    void SetFontSize(float size);
    TextAlignment Alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment);
    VerticalAlignment GetVerticalAlignment() const { return verticalAlignment_; }
    void SetVerticalAlignment(VerticalAlignment alignment);
    LabelOverflow Overflow() const { return overflow_; }
    void SetOverflow(LabelOverflow overflow);
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);
    // 0: as many as the box holds.
    int MaxLines() const { return maxLines_; }
    void SetMaxLines(int lines);
    bool Gradient() const { return gradient_; }
    void SetGradient(bool gradient);
    void SetGradientColors(const Color& top, const Color& bottom);

    // What the last fill printed: lines, the font size used (after shrinking), the text's size.
    int LineCount() const { return lineCount_; }
    float PrintedFontSize() const { return printedFontSize_; }
    Vec2 PrintedSize() const { return printedSize_; }

protected:
    void OnFill(UIGeometry& geometry, float pixelsPerUnit) override;
    bool ConfigureField(const std::string& key, const nlohmann::json& value) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct GlyphQuad {
        int page;
        uint32_t placed;  // position in the layout: quads of one page keep it
        Vec2 min, max, uvMin, uvMax;
        Color32 bottom, top;
    };
    void Relocalise();

    std::string text_;
    std::string key_;
    std::string shown_;
    float fontSize_ = DEFAULT_FONT_SIZE;
    TextAlignment alignment_ = TextAlignment::Left;
    VerticalAlignment verticalAlignment_ = VerticalAlignment::Middle;
    LabelOverflow overflow_ = LabelOverflow::ResizeFreely;
    float lineSpacing_ = 1.0f;
    int maxLines_ = 0;
    bool gradient_ = false;
    Color gradientTop_{1, 1, 1, 1};
    Color gradientBottom_{0.6f, 0.6f, 0.6f, 1};
    int languageListener_ = 0;
    int lineCount_ = 0;
    float printedFontSize_ = 0;
    Vec2 printedSize_{0.0f};
    // Reused by every fill, so that a label whose text changes allocates only when it grows.
    std::u32string decoded_;
    TextLayoutResult layout_;
    std::vector<GlyphQuad> quads_;
};

}  // namespace platform
