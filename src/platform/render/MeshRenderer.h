#pragma once
// Draws a mesh with one material per sub-mesh at its object's world transform, for every camera
// whose culling mask holds the object's layer. No shadows, probes or lighting. Lists itself with
// the scene while enabled. A renderer with a single material uses it for every sub-mesh; with
// several, sub-mesh i uses material i and sub-meshes beyond the list are not drawn.
//
// Template fields: "material": path, "mesh": "Quad" (a unit quad centred on the object),
// "size": [w, h] (of the quad), "color": [r, g, b, a] (its vertex colour), "sortingOrder": n,
// and on a copy of the material that this renderer alone holds: "texture": path (its main
// texture), "tint": [r, g, b, a] (its "_Color"). Those two need "material".
#include <memory>
#include <vector>

#include "platform/scene/Component.h"

namespace platform {

class Material;
class Mesh;

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;

    const std::shared_ptr<Mesh>& GetMesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

    void SetMaterial(std::shared_ptr<const Material> material);
    void SetMaterials(std::vector<std::shared_ptr<const Material>> materials) {
        materials_ = std::move(materials);
    }
    const std::vector<std::shared_ptr<const Material>>& Materials() const { return materials_; }
    // The material of a sub-mesh, nullptr when it is not drawn.
    const Material* MaterialFor(size_t subMesh) const;
    // A copy of its one material that no other renderer draws with, made on the first call (and
    // again after SetMaterial); changes to it reach this renderer only. Throws std::logic_error
    // unless the renderer has exactly one material.
    std::shared_ptr<Material> OwnMaterial();

    // Transparent and overlay draws go in increasing sorting order before depth or enable order.
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // The order this renderer was enabled in, among all renderers (the last tie-breaker).
    uint64_t EnableSequence() const { return enableSequence_; }

protected:
    void Configure(const nlohmann::json& fields) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Mesh> mesh_;
    std::vector<std::shared_ptr<const Material>> materials_;
    std::shared_ptr<Material> ownMaterial_;  // materials_[0] when it is this renderer's own
    int sortingOrder_ = 0;
    uint64_t enableSequence_ = 0;
};

}  // namespace platform
