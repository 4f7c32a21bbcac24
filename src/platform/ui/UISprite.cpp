/*
 * Turns a texture, or a rectangle of one, into quads in the widget's local space. Setters and
 * template fields only store values and mark the widget changed; OnFill later reads them all
 * together and emits one quad for a simple or filled sprite, or up to nine for a sliced one.
 * Positions are in UI units and texture coordinates run 0..1, so the pixel values held in the
 * rectangle and the border are converted separately for each.
 */
#include "platform/ui/UISprite.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/Resources.h"
#include "platform/render/Texture.h"
#include "platform/ui/UIFields.h"

namespace platform {

void UISprite::SetTexture(std::shared_ptr<const Texture> texture) {
    texture_ = std::move(texture);
    // Remembered so that a later "texture" field knows whether to take the new picture's full size
    // or keep a rectangle that was set explicitly.
    wholeTexture_ = true;
    rect_ = texture_ ? RectInt{0, 0, texture_->Width(), texture_->Height()} : RectInt{};
    MarkChanged();
}

void UISprite::SetTexture(std::shared_ptr<const Texture> texture, const RectInt& rect) {
    texture_ = std::move(texture);
    wholeTexture_ = false;
    rect_ = rect;
    MarkChanged();
}

void UISprite::SetType(SpriteType type) {
    type_ = type;
    MarkChanged();
}

void UISprite::SetBorder(const SpriteBorder& border) {
    border_ = border;
    MarkChanged();
}

void UISprite::SetFillAmount(float amount) {
    // Clamped before the comparison, so setting 1.5 on an already full bar counts as no change and
    // causes no refill.
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount == fillAmount_) return;
    fillAmount_ = amount;
    MarkChanged();
}

void UISprite::SetFillDirection(FillDirection direction) {
    fillDirection_ = direction;
    MarkChanged();
}

void UISprite::SetPixelsPerUnit(float pixels) {
    // The value is a divisor in MakePixelPerfect and in the border widths, so zero must not get
    // through.
    if (pixels <= 0.0f) throw std::invalid_argument("a sprite's pixels per unit must be positive");
    pixelsPerUnit_ = pixels;
    MarkChanged();
}

// A 64 x 32 rectangle at 2 pixels per unit becomes 32 x 16 units; without a texture or a rectangle
// the size becomes zero and OnFill then draws nothing.
void UISprite::MakePixelPerfect() {
    SetSize({static_cast<float>(rect_.width) / pixelsPerUnit_,
             static_cast<float>(rect_.height) / pixelsPerUnit_});
}

void UISprite::OnFill(UIGeometry& geometry, float) {
    const Rect box = LocalRect();
    if (box.width <= 0.0f || box.height <= 0.0f) return;
    // The white texture stands in when none is set, so the quad shows just the widget's colour and
    // still goes through the same AddQuad path.
    const std::shared_ptr<const Texture>& texture =
        texture_ ? texture_ : std::static_pointer_cast<const Texture>(UIGeometry::WhiteTexture());
    const Color32 color = Color32::FromColor(GetColor());

    // The sprite's rectangle in texture coordinates.
    Vec2 uv0{0, 0}, uv1{1, 1};
    // A rectangle at x 64, 32 wide, in a texture 256 wide gives u from 0.25 to 0.375. With no
    // texture there is no size to divide by, so the full 0..1 range stays.
    if (texture_ && !wholeTexture_) {
        const float w = static_cast<float>(texture_->Width()), h = static_cast<float>(texture_->Height());
        uv0 = {static_cast<float>(rect_.x) / w, static_cast<float>(rect_.y) / h};
        uv1 = {static_cast<float>(rect_.x + rect_.width) / w, static_cast<float>(rect_.y + rect_.height) / h};
    }
    const Vec2 p0{box.x, box.y}, p1{box.x + box.width, box.y + box.height};

    if (type_ == SpriteType::Filled) {
        // Position and texture coordinate are cut by the same fraction, so the picture is cropped
        // and not squeezed. At 0.25 a 200 wide sprite draws its left 50 units with the first
        // quarter of its u range; vertical filling grows from the bottom.
        Vec2 q1 = p1, t1 = uv1;
        if (fillDirection_ == FillDirection::Horizontal) {
            q1.x = p0.x + (p1.x - p0.x) * fillAmount_;
            t1.x = uv0.x + (uv1.x - uv0.x) * fillAmount_;
        } else {
            q1.y = p0.y + (p1.y - p0.y) * fillAmount_;
            t1.y = uv0.y + (uv1.y - uv0.y) * fillAmount_;
        }
        if (fillAmount_ > 0.0f) geometry.AddQuad(texture, p0, q1, uv0, t1, color);
        return;
    }
    // With all four borders at zero there is nothing to slice, and the sprite is drawn as one
    // stretched quad.
    const bool sliced = type_ == SpriteType::Sliced &&
                        (border_.left > 0 || border_.right > 0 || border_.bottom > 0 || border_.top > 0);
    if (!sliced) {
        geometry.AddQuad(texture, p0, p1, uv0, uv1, color);
        return;
    }

    // Border strips in UI units, shrunk in proportion when they do not fit.
    float left = border_.left / pixelsPerUnit_, right = border_.right / pixelsPerUnit_;
    float bottom = border_.bottom / pixelsPerUnit_, top = border_.top / pixelsPerUnit_;
    // Borders of 30 and 10 on a box 20 wide give k = 0.5, so they become 15 and 5 and the middle
    // column vanishes. Without this the strips would overlap.
    if (left + right > box.width) {
        const float k = box.width / (left + right);
        left *= k, right *= k;
    }
    if (bottom + top > box.height) {
        const float k = box.height / (bottom + top);
        bottom *= k, top *= k;
    }
    // The same strips in texture coordinates: always the full border of the picture.
    const float texW = texture_ ? static_cast<float>(texture_->Width()) : 1.0f;
    const float texH = texture_ ? static_cast<float>(texture_->Height()) : 1.0f;
    // Four cut lines per axis bound the three columns and rows; entry i here pairs with entry i of
    // the texture coordinates below.
    const float xs[4] = {p0.x, p0.x + left, p1.x - right, p1.x};
    const float ys[4] = {p0.y, p0.y + bottom, p1.y - top, p1.y};
    const float us[4] = {uv0.x, uv0.x + border_.left / texW, uv1.x - border_.right / texW, uv1.x};
    const float vs[4] = {uv0.y, uv0.y + border_.bottom / texH, uv1.y - border_.top / texH, uv1.y};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            // Skips cells with no area, such as the column of a zero border or a middle squeezed
            // out by shrinking.
            if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) continue;
            geometry.AddQuad(texture, {xs[column], ys[row]}, {xs[column + 1], ys[row + 1]},
                             {us[column], vs[row]}, {us[column + 1], vs[row + 1]}, color);
        }
}

bool UISprite::ConfigureField(const std::string& key, const nlohmann::json& value) {
    using namespace uifields;
    if (key == "texture") {
        const std::string path = String(key, value);
        auto texture = Resources::Instance().LoadTexture(path);
        if (!texture) throw std::runtime_error("no texture at '" + path + "'");
        // Keeps an explicit rectangle, so "rect" and "texture" may come in either order.
        if (wholeTexture_)
            SetTexture(std::move(texture));
        else
            SetTexture(std::move(texture), rect_);
    } else if (key == "rect") {
        const Rect r = RectValue(key, value);
        // The casts drop fractions: 10.9 becomes 10.
        rect_ = {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                 static_cast<int>(r.height)};
        wholeTexture_ = false;
        MarkChanged();
    } else if (key == "border") {
        float v[4];
        Numbers(key, value, v, "[left, bottom, right, top]");
        SetBorder({v[0], v[1], v[2], v[3]});
    } else if (key == "spriteType") {
        const std::string type = String(key, value);
        if (type == "simple")
            SetType(SpriteType::Simple);
        else if (type == "sliced")
            SetType(SpriteType::Sliced);
        else if (type == "filled")
            SetType(SpriteType::Filled);
        else
            Fail(key, "\"simple\", \"sliced\" or \"filled\"");
    } else if (key == "fillAmount") {
        SetFillAmount(Number(key, value));
    } else if (key == "fillDirection") {
        const std::string direction = String(key, value);
        if (direction == "horizontal")
            SetFillDirection(FillDirection::Horizontal);
        else if (direction == "vertical")
            SetFillDirection(FillDirection::Vertical);
        else
            Fail(key, "\"horizontal\" or \"vertical\"");
    } else if (key == "pixelsPerUnit") {
        SetPixelsPerUnit(Number(key, value));
    } else {
        // Keys not known here go to the base widget, whose false result makes Configure throw.
        return UIWidget::ConfigureField(key, value);
    }
    return true;
}

}  // namespace platform
