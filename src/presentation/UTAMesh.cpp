/*
 * Creates an empty dynamic mesh and, with an engine, a scene object whose renderer shares it, so
 * vertices written later through UTAM() are what is drawn.
 */
#include "presentation/UTAMesh.h"

#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/SceneManager.h"

namespace presentation {

UTAMesh::UTAMesh(std::shared_ptr<const platform::Material> material)
    : mesh_(std::make_shared<platform::Mesh>()) {
    mesh_->MarkDynamic();
    // The mesh can still be filled; objectId_ stays 0.
    if (!platform::Engine::Exists()) return;
    platform::SceneManager& scene = platform::Engine::Instance().Scene();
    platform::SceneObject& object = scene.CreateObject(OBJECT_NAME);
    scene.KeepOnSceneLoad(object);
    auto& renderer = object.AddComponent<platform::MeshRenderer>();
    renderer.SetMesh(mesh_);
    renderer.SetMaterial(std::move(material));
    objectId_ = object.Id();
}

}  // namespace presentation
