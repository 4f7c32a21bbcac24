#pragma once
// A picture from a texture, or from a rectangle of one (a sprite in an atlas), drawn simple
// (stretched), sliced (nine-slice: the border strips keep their size, the middle stretches) or
// filled (cut to FillAmount along one direction, for bars). Without a texture it is a plain
// rectangle of its colour. Borders are texture pixels; one texel is one UI unit times
// 1 / PixelsPerUnit. Corners shrink together when the widget is smaller than both borders.
//
// Template fields (beside the widget's): "texture": path, "rect": [x, y, w, h] (texture pixels
// from the bottom-left), "border": [left, bottom, right, top], "spriteType": "simple" | "sliced"
// | "filled", "fillAmount": 0..1, "fillDirection": "horizontal" | "vertical", "pixelsPerUnit": n.
#include <memory>

#include "platform/render/AtlasPacker.h"
#include "platform/ui/UIWidget.h"

namespace platform {

class Texture;

enum class SpriteType { Simple, Sliced, Filled };
enum class FillDirection { Horizontal, Vertical };

struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    friend bool operator==(const SpriteBorder&, const SpriteBorder&) = default;
};

class UISprite : public UIWidget {
public:
    UISprite() = default;

    const std::shared_ptr<const Texture>& GetTexture() const { return texture_; }
    // The whole texture unless a rectangle is given.
    void SetTexture(std::shared_ptr<const Texture> texture);
    void SetTexture(std::shared_ptr<const Texture> texture, const RectInt& rect);
    const RectInt& SpriteRect() const { return rect_; }

    SpriteType Type() const { return type_; }
    void SetType(SpriteType type);
    const SpriteBorder& Border() const { return border_; }
    void SetBorder(const SpriteBorder& border);
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    FillDirection GetFillDirection() const { return fillDirection_; }
    void SetFillDirection(FillDirection direction);
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    void SetPixelsPerUnit(float pixels);

    // Size = the sprite's rectangle in UI units.
    void MakePixelPerfect();

protected:
    void OnFill(UIGeometry& geometry, float pixelsPerUnit) override;
    bool ConfigureField(const std::string& key, const nlohmann::json& value) override;

private:
    std::shared_ptr<const Texture> texture_;
    RectInt rect_;
    bool wholeTexture_ = true;
    SpriteType type_ = SpriteType::Simple;
    SpriteBorder border_;
    float fillAmount_ = 1.0f;
    FillDirection fillDirection_ = FillDirection::Horizontal;
    float pixelsPerUnit_ = 1.0f;
};

}  // namespace platform
