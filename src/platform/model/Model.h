#pragma once
// The root of a model instance: keeps the model's data alive, knows which scene object stands
// for each of its nodes, holds this instance's copies of the materials (so each instance takes
// its own side colour) and measures the current pose. Put on the root by ModelTemplate; the
// animation player and the skinned renderers of the tree find their nodes through it. The
// nodes are looked up by id, so a node destroyed on its own is skipped, never dangled.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/model/ModelData.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace platform {

class Material;

class Model : public Component {
public:
    Model(std::shared_ptr<const ModelData> data, std::string source);
    // The node objects (by node index) and this instance's materials (by model material index);
    // ModelTemplate calls it once while it builds the tree.
    void Bind(std::vector<ObjectId> nodes, std::vector<std::shared_ptr<Material>> materials);

    const ModelData& Data() const { return *data_; }
    // The file the model came from, for messages.
    const std::string& Source() const { return source_; }
    // The object of node `index`; nullptr when it was destroyed or the index is out of range.
    SceneObject* Node(int index) const;
    // Throws std::runtime_error naming the model's file and the clip when there is no such clip.
    const ModelClip& Clip(std::string_view name) const;
    bool HasClip(std::string_view name) const { return data_->FindClip(name) != nullptr; }

    // The colour of every part in the side-colour slot of this instance.
    void SetSideColor(const Color& color);
    const Color& SideColor() const { return sideColor_; }
    // This instance's material of model material `index` (its base colour is "_Color").
    const std::shared_ptr<Material>& MaterialAt(size_t index) const { return materials_.at(index); }

    // The world-space box around every vertex of the active meshes of the tree, skinned ones
    // in their current pose; nullopt when nothing is active.
    std::optional<Bounds> WorldBounds() const;

private:
    std::shared_ptr<const ModelData> data_;
    std::string source_;
    std::vector<ObjectId> nodes_;
    std::vector<std::shared_ptr<Material>> materials_;
    Color sideColor_{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace platform
