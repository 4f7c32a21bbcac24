#pragma once
// The quads one widget draws, in its own local space (UI units), grouped in runs that share a
// texture (and, rarely, a material of the widget's own). The UI root copies them, transformed,
// into its frame mesh and merges neighbouring runs with the same material into one draw.
// Owned by its widget and rebuilt only when the widget changes.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Math.h"
#include "platform/render/Color32.h"
#include "platform/render/Mesh.h"

namespace platform {

class Material;
class Texture;

class UIGeometry {
public:
    struct Run {
        std::shared_ptr<const Texture> texture;
        std::shared_ptr<const Material> material;  // nullptr: the root's UI material for the texture
        uint32_t firstQuad = 0;
        uint32_t quadCount = 0;
    };

    void Clear();
    // Quads after this use the material (nullptr: back to the root's own).
    void SetMaterial(std::shared_ptr<const Material> material) { material_ = std::move(material); }
    // `min`/`max` are the bottom-left and top-right corners; uvs likewise.
    void AddQuad(const std::shared_ptr<const Texture>& texture, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax,
                 Color32 color);
    // A vertical gradient: `bottom` at the lower edge, `top` at the upper one.
    void AddQuad(const std::shared_ptr<const Texture>& texture, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax,
                 Color32 bottom, Color32 top);

    // Four per quad, in Mesh's quad corner order (left-bottom, right-top, right-bottom, left-top).
    const std::vector<Vertex>& Vertices() const { return vertices_; }
    const std::vector<Run>& Runs() const { return runs_; }
    size_t QuadCount() const { return vertices_.size() / 4; }
    bool Empty() const { return vertices_.empty(); }

    // A small opaque white texture for untextured quads.
    static const std::shared_ptr<Texture>& WhiteTexture();

private:
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
    std::shared_ptr<const Material> material_;
};

}  // namespace platform
