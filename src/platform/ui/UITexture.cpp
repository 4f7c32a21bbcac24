/*
 * Draws one quad over the whole widget, using the widget's own texture or else the main texture of
 * its material. Setters store the inputs and mark the geometry for a refill, and OnFill combines
 * them with the widget's rectangle and colour.
 */
#include "platform/ui/UITexture.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/Resources.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/ui/UIFields.h"

namespace platform {

void UITexture::SetTexture(std::shared_ptr<const Texture> texture) {
    // Compares pointers, not contents: setting the same texture object again does not cause a
    // refill, even if its pixels have changed.
    if (texture == texture_) return;
    texture_ = std::move(texture);
    MarkChanged();
}

void UITexture::SetUVRect(const Rect& uvRect) {
    uvRect_ = uvRect;
    MarkChanged();
}

void UITexture::SetMaterial(std::shared_ptr<const Material> material) {
    material_ = std::move(material);
    MarkChanged();
}

void UITexture::OnFill(UIGeometry& geometry, float) {
    // A material of its own may bring its texture; otherwise there is nothing to show yet.
    std::shared_ptr<const Texture> texture = texture_;
    if (!texture && material_) texture = material_->MainTexture();
    // Leaving here adds no quad, so the widget stays invisible until a setter marks it changed
    // again.
    if (!texture) return;
    const Rect box = LocalRect();
    // Set before the quad so that it applies to it, then reset to null so that the geometry is not
    // left with this widget's material.
    geometry.SetMaterial(material_);
    geometry.AddQuad(texture, {box.x, box.y}, {box.x + box.width, box.y + box.height}, {uvRect_.x, uvRect_.y},
                     {uvRect_.x + uvRect_.width, uvRect_.y + uvRect_.height}, Color32::FromColor(GetColor()));
    geometry.SetMaterial(nullptr);
}

bool UITexture::ConfigureField(const std::string& key, const nlohmann::json& value) {
    using namespace uifields;
    if (key == "texture") {
        const std::string path = String(key, value);
        auto texture = Resources::Instance().LoadTexture(path);
        // A path that does not load stops the configuration with an error naming it.
        if (!texture) throw std::runtime_error("no texture at '" + path + "'");
        SetTexture(std::move(texture));
    } else if (key == "uvRect") {
        SetUVRect(RectValue(key, value));
    } else if (key == "material") {
        const std::string path = String(key, value);
        auto material = Resources::Instance().LoadMaterial(path);
        if (!material) throw std::runtime_error("no material at '" + path + "'");
        SetMaterial(std::move(material));
    } else {
        return UIWidget::ConfigureField(key, value);
    }
    return true;
}

}  // namespace platform
