#pragma once
// A whole texture (or a part of it, by texture coordinates) stretched over the widget: icons
// made at run time, render-target pictures. May draw with a material of its own (another
// shader); then it does not batch with its neighbours.
//
// Template fields (beside the widget's): "texture": path, "uvRect": [x, y, w, h] (0..1),
// "material": path.
#include <memory>

#include "platform/ui/UIWidget.h"

namespace platform {

class Material;
class Texture;

class UITexture : public UIWidget {
public:
    UITexture() = default;

    const std::shared_ptr<const Texture>& GetTexture() const { return texture_; }
    void SetTexture(std::shared_ptr<const Texture> texture);
    const Rect& UVRect() const { return uvRect_; }
    void SetUVRect(const Rect& uvRect);
    const std::shared_ptr<const Material>& GetMaterial() const { return material_; }
    // nullptr: the UI root's own material for the texture.
    void SetMaterial(std::shared_ptr<const Material> material);

protected:
    void OnFill(UIGeometry& geometry, float pixelsPerUnit) override;
    bool ConfigureField(const std::string& key, const nlohmann::json& value) override;

private:
    std::shared_ptr<const Texture> texture_;
    std::shared_ptr<const Material> material_;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace platform
