#include "presentation/ParticleMeshObj.h"

#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/SceneManager.h"

namespace presentation {

ParticleMeshObj::ParticleMeshObj(std::shared_ptr<const platform::Material> material)
    : mesh_(std::make_shared<platform::Mesh>()) {
    mesh_->MarkDynamic();
    // A layer mixes depths (base discs, bars, dead troops): drawn far to near so that the
    // transparent edges of a near quad do not hide a farther one.
    mesh_->SetSortQuadsByDepth(true);
    if (!platform::Engine::Exists()) return;
    platform::SceneManager& scene = platform::Engine::Instance().Scene();
    platform::SceneObject& object = scene.CreateObject(OBJECT_NAME);
    auto& renderer = object.AddComponent<platform::MeshRenderer>();
    renderer.SetMesh(mesh_);
    renderer.SetMaterial(std::move(material));
    scene_ = &scene;
    objectId_ = object.Id();
}

ParticleMeshObj::~ParticleMeshObj() {
    if (objectId_ == 0 || !platform::Engine::Exists()) return;
    platform::SceneManager& scene = platform::Engine::Instance().Scene();
    if (&scene != scene_) return;
    platform::SceneObject* object = scene.Find(objectId_);
    if (object == nullptr || object->IsDestroyed()) return;
    // Only the object that still draws this mesh is ours.
    auto* renderer = object->GetComponent<platform::MeshRenderer>();
    if (renderer != nullptr && renderer->GetMesh() == mesh_) scene.Destroy(*object);
}

}  // namespace presentation
