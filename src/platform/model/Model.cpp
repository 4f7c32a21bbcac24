/*
 * Gives a built model instance its node and clip lookups, its side colour and its extent. Bind has
 * to run first: it stores ids and materials in the same order as the nodes and materials in data_,
 * and Node and SetSideColor index them that way. WorldBounds caches nothing; each call walks the
 * live tree and bakes the skinned meshes again, so its cost grows with the vertex count.
 */
#include "platform/model/Model.h"

#include <fmt/format.h>

#include <limits>
#include <stdexcept>

#include "platform/model/SkinnedMeshRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneManager.h"

namespace platform {
namespace {

void Widen(Bounds& box, const Vec3& p) {
    box.min = glm::min(box.min, p);
    box.max = glm::max(box.max, p);
}

// An inactive object cuts off its whole subtree, while a disabled renderer or a missing mesh skips
// only itself.
void WidenByTree(const SceneObject& object, Bounds& box, Mesh& scratch, bool& any) {
    if (!object.ActiveInHierarchy()) return;
    for (MeshRenderer* renderer : object.GetComponents<MeshRenderer>()) {
        if (!renderer->Enabled()) continue;
        const Mat4& world = object.GetTransform().LocalToWorld();
        const Mesh* mesh = renderer->GetMesh().get();
        // One scratch mesh serves the whole walk. Each bake replaces the last, so its vertices are
        // read before going on to the next renderer or child.
        if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(renderer)) {
            skinned->BakeMesh(scratch);
            mesh = &scratch;
        }
        if (mesh == nullptr) continue;
        for (const Vertex& v : mesh->Vertices()) {
            Widen(box, Vec3(world * Vec4(v.position, 1.0f)));
            any = true;
        }
    }
    for (const SceneObject* child : object.Children()) WidenByTree(*child, box, scratch, any);
}

}  // namespace

Model::Model(std::shared_ptr<const ModelData> data, std::string source)
    : data_(std::move(data)), source_(std::move(source)) {}

void Model::Bind(std::vector<ObjectId> nodes, std::vector<std::shared_ptr<Material>> materials) {
    nodes_ = std::move(nodes);
    materials_ = std::move(materials);
}

SceneObject* Model::Node(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= nodes_.size()) return nullptr;
    // The lookup may still find an object already marked destroyed, so both cases give nullptr.
    SceneObject* object = Scene().Find(nodes_[static_cast<size_t>(index)]);
    return object != nullptr && !object->IsDestroyed() ? object : nullptr;
}

const ModelClip& Model::Clip(std::string_view name) const {
    if (const ModelClip* clip = data_->FindClip(name)) return *clip;
    throw std::runtime_error(fmt::format("{}: the model has no clip '{}'", source_, name));
}

void Model::SetSideColor(const Color& color) {
    sideColor_ = color;
    // Needs one bound material for each model material. Without a slot the colour is only
    // remembered.
    for (size_t i = 0; i < data_->materials.size(); ++i)
        if (data_->materials[i].IsSideColorSlot()) materials_[i]->SetColor(Material::COLOR, color);
}

std::optional<Bounds> Model::WorldBounds() const {
    Bounds box;
    // The box starts inside out, so the first vertex sets both corners. If none comes it stays
    // that way, which is why `any` decides the result.
    box.min = Vec3(std::numeric_limits<float>::max());
    box.max = Vec3(-std::numeric_limits<float>::max());
    Mesh scratch;
    bool any = false;
    WidenByTree(Object(), box, scratch, any);
    if (!any) return std::nullopt;
    return box;
}

}  // namespace platform
