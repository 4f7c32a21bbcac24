/*
 * Scales an object and fades the tints of its renderers. OnCreate walks the object's tree once and
 * stores each private material with its starting alpha; Apply then works from that list, so
 * renderers added later are not faded.
 */
#include "platform/render/PlayOnce.h"

#include <stdexcept>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Time.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace platform {

void PlayOnce::Collect(SceneObject& object) {
    for (MeshRenderer* renderer : object.GetComponents<MeshRenderer>()) {
        // OwnMaterial throws unless the renderer has exactly one material, so such a renderer
        // makes creation fail.
        std::shared_ptr<Material> material = renderer->OwnMaterial();
        // An unset tint reads as white, giving a starting alpha of 1.
        faded_.push_back({material, material->GetColor(Material::COLOR).a});
    }
    for (SceneObject* child : object.Children()) Collect(*child);
}

void PlayOnce::OnCreate() {
    faded_.clear();
    Collect(Object());
    if (faded_.empty())
        throw std::runtime_error("PlayOnce on '" + Object().Name() + "' has no MeshRenderer to fade");
    PlayOnceEffect::OnCreate();
}

float PlayOnce::FrameTime() const {
    return Time::DeltaTime();
}

void PlayOnce::Apply(float scale, float alpha) {
    Transform& transform = GetTransform();
    transform.SetLocalScale(Vec3(scale, scale, transform.LocalScale().z));
    for (Faded& faded : faded_) {
        Color tint = faded.material->GetColor(Material::COLOR);
        // Scaled from the stored alpha, not the current one, so calls do not compound: 0.8 at a
        // fade of 0.5 gives 0.4 however often it is applied.
        tint.a = faded.authoredAlpha * alpha;
        faded.material->SetColor(Material::COLOR, tint);
    }
}

}  // namespace platform
