/*
 * Reaches the transform and the scene through the owning object, so both getters need an attached
 * component.
 */
#include "platform/scene/Component.h"

#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"

namespace platform {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return object_->GetTransform();
}

SceneManager& Component::Scene() const {
    return object_->Scene();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before attachment only the flag is stored, as there is no scene to tell.
    if (object_ != nullptr) object_->Scene().Refresh(*this);
}

void Component::Configure(const nlohmann::json&) {}

}  // namespace platform
