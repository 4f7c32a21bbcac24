/*
 * Builds a flat vertex list, four vertices per quad, beside a list of runs that address it by quad
 * index. Adding a quad extends the last run or opens a new one, so the quads keep the order in
 * which they were added.
 */
#include "platform/ui/UIGeometry.h"

#include "platform/render/Texture.h"

namespace platform {

void UIGeometry::Clear() {
    vertices_.clear();
    runs_.clear();
    material_.reset();
}

void UIGeometry::AddQuad(const std::shared_ptr<const Texture>& texture, Vec2 min, Vec2 max, Vec2 uvMin,
                         Vec2 uvMax, Color32 color) {
    AddQuad(texture, min, max, uvMin, uvMax, color, color);
}

void UIGeometry::AddQuad(const std::shared_ptr<const Texture>& texture, Vec2 min, Vec2 max, Vec2 uvMin,
                         Vec2 uvMax, Color32 bottom, Color32 top) {
    // Only the last run is compared: textures A, B, A give three runs. The new run's firstQuad is
    // the count before this quad's vertices are pushed, so this must come first.
    if (runs_.empty() || runs_.back().texture != texture || runs_.back().material != material_)
        runs_.push_back({texture, material_, static_cast<uint32_t>(QuadCount()), 0});
    ++runs_.back().quadCount;
    vertices_.push_back({{min.x, min.y, 0.0f}, {uvMin.x, uvMin.y}, bottom});
    vertices_.push_back({{max.x, max.y, 0.0f}, {uvMax.x, uvMax.y}, top});
    vertices_.push_back({{max.x, min.y, 0.0f}, {uvMax.x, uvMin.y}, bottom});
    vertices_.push_back({{min.x, max.y, 0.0f}, {uvMin.x, uvMax.y}, top});
}

// Built on the first call and shared by later ones.
const std::shared_ptr<Texture>& UIGeometry::WhiteTexture() {
    static const std::shared_ptr<Texture> white = [] {
        auto texture = std::make_shared<Texture>(4, 4, "UI/White");
        texture->Fill({255, 255, 255, 255});
        texture->Apply();
        return texture;
    }();
    return white;
}

}  // namespace platform
