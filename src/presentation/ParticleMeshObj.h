#pragma once
// One draw batch of a particle layer: a dynamic mesh whose quads are drawn far to near, and,
// while an engine runs, the scene object "Particles" at the world origin that draws it with the
// shared particle material. Made by WarParticleManager when a battle is set up (and on demand
// when a layer outgrows its meshes) and destroyed at the battle's end; the scene object goes
// with the battle scene if that is unloaded first. Main thread only.
#include <memory>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/SceneObject.h"

namespace presentation {

class ParticleMeshObj {
public:
    static constexpr const char* OBJECT_NAME = "Particles";

    explicit ParticleMeshObj(std::shared_ptr<const platform::Material> material);
    ~ParticleMeshObj();
    ParticleMeshObj(const ParticleMeshObj&) = delete;
    ParticleMeshObj& operator=(const ParticleMeshObj&) = delete;

    const std::shared_ptr<platform::Mesh>& PMesh() const { return mesh_; }
    // 0 when made without an engine.
    platform::ObjectId ObjectId() const { return objectId_; }

private:
    std::shared_ptr<platform::Mesh> mesh_;
    const void* scene_ = nullptr;  // the scene it was made in, compared only
    platform::ObjectId objectId_ = 0;
};

}  // namespace presentation
