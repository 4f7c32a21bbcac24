#pragma once
// One draw batch of a unit atlas: a dynamic mesh and, while an engine runs, the scene object
// "UnitTexAnim" at the world origin that draws it with the atlas's shared material and survives
// scene changes. Made by UnitTexAnim on demand and kept for the process; the mesh is rewritten
// every frame and never saved. Main thread only.
#include <memory>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/SceneObject.h"

namespace presentation {

class UTAMesh {
public:
    static constexpr const char* OBJECT_NAME = "UnitTexAnim";

    explicit UTAMesh(std::shared_ptr<const platform::Material> material);

    const std::shared_ptr<platform::Mesh>& UTAM() const { return mesh_; }
    // 0 when the mesh was made without an engine (nothing draws it).
    platform::ObjectId ObjectId() const { return objectId_; }

private:
    std::shared_ptr<platform::Mesh> mesh_;
    platform::ObjectId objectId_ = 0;
};

}  // namespace presentation
