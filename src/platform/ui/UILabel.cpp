/*
 * Turns a string into textured glyph quads. The string is set literally or looked up by a
 * localisation key; either way it ends in shown_, and a change marks the widget for refilling.
 * OnFill lays the text out in pixels, fits it to the box by the overflow mode, and converts the
 * glyphs back to UI units, grouped by atlas page. Its decoded text, layout and quad list are
 * members, so their storage is reused from fill to fill.
 */
#include "platform/ui/UILabel.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "platform/i18n/Localization.h"
#include "platform/render/Texture.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/Utf8.h"
#include "platform/ui/UIFields.h"

namespace platform {
namespace {

Color Times(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Gives a at t = 0 and b at t = 1. It does not clamp t; the caller does.
Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

void UILabel::SetText(std::string text) {
    // Without this, the next language change would replace the literal text with the key's.
    key_.clear();
    // Both strings are compared because a key may have changed only shown_: with text_ "Play" and
    // "Jouer" on show, setting "Play" must still take effect.
    if (text == text_ && shown_ == text_) return;
    text_ = std::move(text);
    shown_ = text_;
    MarkChanged();
}

// An empty key ends the localisation but leaves the shown text as it is.
void UILabel::SetKey(std::string key) {
    key_ = std::move(key);
    Relocalise();
}

void UILabel::Relocalise() {
    if (key_.empty()) return;
    std::string shown = Localization::Instance().Get(key_);
    if (shown == shown_) return;
    shown_ = std::move(shown);
    MarkChanged();
}

void UILabel::OnEnable() {
    languageListener_ = Localization::Instance().AddLanguageChangedListener([this] { Relocalise(); });
    // Catches up with a language change that happened while the label was disabled and not
    // listening.
    Relocalise();
}

void UILabel::OnDisable() {
    // The listener captures `this`, so it must not stay registered beyond the label's life.
    Localization::Instance().RemoveLanguageChangedListener(languageListener_);
    languageListener_ = 0;
}

void UILabel::SetFontSize(float size) {
    if (size <= 0.0f) throw std::invalid_argument("a label's font size must be positive");
    fontSize_ = size;
    MarkChanged();
}

void UILabel::SetAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    MarkChanged();
}

void UILabel::SetVerticalAlignment(VerticalAlignment alignment) {
    verticalAlignment_ = alignment;
    MarkChanged();
}

void UILabel::SetOverflow(LabelOverflow overflow) {
    overflow_ = overflow;
    MarkChanged();
}

void UILabel::SetLineSpacing(float spacing) {
    lineSpacing_ = spacing;
    MarkChanged();
}

// 0 means no cap, and negative counts become 0. OnFill applies the cap only when shrinking
// content.
void UILabel::SetMaxLines(int lines) {
    maxLines_ = std::max(0, lines);
    MarkChanged();
}

void UILabel::SetGradient(bool gradient) {
    gradient_ = gradient;
    MarkChanged();
}

void UILabel::SetGradientColors(const Color& top, const Color& bottom) {
    gradientTop_ = top;
    gradientBottom_ = bottom;
    MarkChanged();
}

// `pixelsPerUnit` must be above zero, as sizes and positions are divided by it. Layout runs in
// pixels: a font size of 20 at 1.5 pixels per unit asks for 30-pixel glyphs.
void UILabel::OnFill(UIGeometry& geometry, float pixelsPerUnit) {
    FontLibrary& fonts = FontLibrary::Instance();
    GlyphAtlas& atlas = GlyphAtlas::Instance();
    DecodeUtf8(shown_, decoded_);
    const std::u32string& text = decoded_;

    TextLayoutSettings settings;
    settings.pixelSize = FontLibrary::ClampSize(static_cast<int>(std::lround(fontSize_ * pixelsPerUnit)));
    settings.lineSpacing = lineSpacing_;
    settings.alignment = alignment_;
    // A freely resizing label passes 0, since its width is a result and not a limit. The others
    // pass at least one pixel, so a box without width does not pass that same 0.
    settings.maxWidth =
        overflow_ == LabelOverflow::ResizeFreely ? 0.0f : std::max(1.0f, Width() * pixelsPerUnit);
    TextLayoutResult& layout = layout_;
    TextLayout::Lay(text, settings, fonts, layout);
    const float boxHeight = Height() * pixelsPerUnit;
    // Goes down one pixel at a time and lays the text out anew, because line breaks move with the
    // size. It stops at the minimum size even if the text still does not fit. The half pixel
    // absorbs rounding.
    if (overflow_ == LabelOverflow::ShrinkContent)
        while ((layout.height > boxHeight + 0.5f ||
                (maxLines_ > 0 && layout.lines.size() > static_cast<size_t>(maxLines_))) &&
               settings.pixelSize > FontLibrary::MIN_PIXEL_SIZE) {
            --settings.pixelSize;
            TextLayout::Lay(text, settings, fonts, layout);
        }
    // Taken after the shrinking, so it uses the final size's metrics.
    const float step = layout.metrics.lineHeight * lineSpacing_;
    // Drops lines from the end until the rest fit, but keeps at least one. With a line height of
    // 20 and a step of 24, three lines need 68 and two need 44, so a box of 50 keeps two.
    if (overflow_ == LabelOverflow::ClampContent && !layout.lines.empty()) {
        size_t keep = layout.lines.size();
        while (keep > 1 && static_cast<float>(keep - 1) * step + layout.metrics.lineHeight > boxHeight + 0.5f)
            --keep;
        if (keep < layout.lines.size()) {
            // Cuts the glyphs where the first dropped line begins; that index must be read before
            // the lines themselves are cut.
            layout.glyphs.resize(layout.lines[keep].first);
            layout.lines.resize(keep);
            layout.height = static_cast<float>(keep - 1) * step + layout.metrics.lineHeight;
        }
    }
    if (layout.lines.empty())
        layout.height = layout.metrics.lineHeight;  // an empty label keeps a line's height

    // The size is adopted before the box is read below, so the text is aligned in the new box.
    if (overflow_ == LabelOverflow::ResizeFreely)
        AdoptSize({layout.width / pixelsPerUnit, layout.height / pixelsPerUnit});
    else if (overflow_ == LabelOverflow::ResizeHeight)
        AdoptSize({Width(), layout.height / pixelsPerUnit});
    lineCount_ = static_cast<int>(layout.lines.size());
    printedFontSize_ = static_cast<float>(settings.pixelSize) / pixelsPerUnit;
    printedSize_ = {layout.width / pixelsPerUnit, layout.height / pixelsPerUnit};

    // The block's top-left corner in pixels, on whole pixels so glyphs stay sharp.
    const Rect box = LocalRect();
    const float left = std::round(box.x * pixelsPerUnit);
    const float boxTop = (box.y + box.height) * pixelsPerUnit;
    // y grows upwards here. For a box from 0 to 60 and text 40 high, Middle gives 60 - (60 - 40) /
    // 2 = 50. Text higher than the box sticks out equally above and below.
    float top = boxTop;
    if (verticalAlignment_ == VerticalAlignment::Middle)
        top = boxTop - (box.height * pixelsPerUnit - layout.height) / 2;
    else if (verticalAlignment_ == VerticalAlignment::Bottom)
        top = box.y * pixelsPerUnit + layout.height;
    top = std::round(top);

    const Color base = GetColor();
    // The gradient colours are tinted by the widget's own colour. Despite the names these are
    // still float colours; they become Color32 only after mixing.
    const Color top32 = gradient_ ? Times(base, gradientTop_) : base;
    const Color bottom32 = gradient_ ? Times(base, gradientBottom_) : base;
    std::vector<GlyphQuad>& quads = quads_;
    quads.clear();
    const float inverse = 1.0f / pixelsPerUnit;
    const float lineExtent = layout.metrics.ascent + layout.metrics.descent;
    for (const PlacedGlyph& placed : layout.glyphs) {
        const AtlasGlyph& glyph = atlas.Get(placed.codePoint, settings.pixelSize);
        // A glyph with nothing to draw, such as a space, needs no quad; its advance is already in
        // the placed positions.
        if (!glyph.HasInk()) continue;
        // The baseline is measured down from the block's top, the glyph's top up from the
        // baseline. With left 10, placed.x 3.6 and glyph.left 1, x0 is 15. With top 50, baseline
        // 16, glyph.top 12 and a height of 12, y1 is 46 and y0 is 34.
        const float x0 = left + std::round(placed.x) + static_cast<float>(glyph.left);
        const float y1 = top - placed.baseline + static_cast<float>(glyph.top);
        const float x1 = x0 + static_cast<float>(glyph.rect.width);
        const float y0 = y1 - static_cast<float>(glyph.rect.height);
        const float size = static_cast<float>(atlas.PageSize());
        // The atlas rectangle's smaller y goes with the quad's lower edge, matching AddQuad's
        // bottom-left uv. The running index records the layout order for the sort below.
        GlyphQuad quad{glyph.page,
                       static_cast<uint32_t>(quads.size()),
                       {x0 * inverse, y0 * inverse},
                       {x1 * inverse, y1 * inverse},
                       {static_cast<float>(glyph.rect.x) / size, static_cast<float>(glyph.rect.y) / size},
                       {static_cast<float>(glyph.rect.x + glyph.rect.width) / size,
                        static_cast<float>(glyph.rect.y + glyph.rect.height) / size},
                       Color32::FromColor(base),
                       Color32::FromColor(base)};
        if (gradient_ && lineExtent > 0.0f) {
            // From the line's bottom (descent) to its top (ascent).
            const float lineTop = top - placed.baseline + layout.metrics.ascent;
            auto at = [&](float y) {
                return Color32::FromColor(
                    Mix(bottom32, top32, std::clamp((y - (lineTop - lineExtent)) / lineExtent, 0.0f, 1.0f)));
            };
            // The blend spans the whole line, so neighbouring glyphs match at equal heights. With
            // the line from 30 to 50, a glyph from 34 to 46 gets blends of 0.2 at its bottom and
            // 0.8 at its top. Ink beyond the line is clamped to the end colours.
            quad.bottom = at(y0);
            quad.top = at(y1);
        }
        quads.push_back(quad);
    }
    // One run per atlas page.
    std::sort(quads.begin(), quads.end(), [](const GlyphQuad& a, const GlyphQuad& b) {
        // std::sort does not keep the order of equal elements, so the index keeps a page's glyphs
        // in layout order.
        return a.page != b.page ? a.page < b.page : a.placed < b.placed;
    });
    for (const GlyphQuad& quad : quads)
        geometry.AddQuad(atlas.Page(static_cast<size_t>(quad.page)), quad.min, quad.max, quad.uvMin,
                         quad.uvMax, quad.bottom, quad.top);
}

// Returns true for a key handled here; any other key goes to the base widget, whose answer is
// passed on.
bool UILabel::ConfigureField(const std::string& key, const nlohmann::json& value) {
    using namespace uifields;
    if (key == "text") {
        text_ = String(key, value);
        // With a key already read, the literal text is stored but not shown, so it does not flash
        // up before the lookup.
        if (key_.empty()) shown_ = text_;
        MarkChanged();
    } else if (key == "key") {
        key_ = String(key, value);
        MarkChanged();  // looked up when the label is enabled
    } else if (key == "fontSize") {
        // A size of zero or less throws from the setter as std::invalid_argument, not as the
        // runtime_error of the field readers.
        SetFontSize(Number(key, value));
    } else if (key == "alignment") {
        const std::string a = String(key, value);
        if (a == "left")
            SetAlignment(TextAlignment::Left);
        else if (a == "center")
            SetAlignment(TextAlignment::Center);
        else if (a == "right")
            SetAlignment(TextAlignment::Right);
        else
            Fail(key, "\"left\", \"center\" or \"right\"");
    } else if (key == "verticalAlignment") {
        const std::string a = String(key, value);
        if (a == "top")
            SetVerticalAlignment(VerticalAlignment::Top);
        else if (a == "middle")
            SetVerticalAlignment(VerticalAlignment::Middle);
        else if (a == "bottom")
            SetVerticalAlignment(VerticalAlignment::Bottom);
        else
            Fail(key, "\"top\", \"middle\" or \"bottom\"");
    } else if (key == "overflow") {
        const std::string o = String(key, value);
        if (o == "resize")
            SetOverflow(LabelOverflow::ResizeFreely);
        else if (o == "resizeHeight")
            SetOverflow(LabelOverflow::ResizeHeight);
        else if (o == "clamp")
            SetOverflow(LabelOverflow::ClampContent);
        else if (o == "shrink")
            SetOverflow(LabelOverflow::ShrinkContent);
        else
            Fail(key, "\"resize\", \"resizeHeight\", \"clamp\" or \"shrink\"");
    } else if (key == "lineSpacing") {
        SetLineSpacing(Number(key, value));
    } else if (key == "maxLines") {
        SetMaxLines(Integer(key, value));
    } else if (key == "gradient") {
        SetGradient(Boolean(key, value));
    } else if (key == "gradientTop") {
        // Set directly because SetGradientColors takes both ends, while a template may give just
        // one.
        gradientTop_ = ColorValue(key, value);
        MarkChanged();
    } else if (key == "gradientBottom") {
        gradientBottom_ = ColorValue(key, value);
        MarkChanged();
    } else {
        return UIWidget::ConfigureField(key, value);
    }
    return true;
}

}  // namespace platform
