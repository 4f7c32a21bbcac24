/*
 * Turns an object about its parent's z axis as the user drags sideways. Configure takes the
 * template's fields, OnCreate resolves the child path to an object id, and OnDrag looks that id up
 * afresh each time.
 */
#include "presentation/SpinModel.h"

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/scene/SceneManager.h"

namespace presentation {

void SpinModel::Configure(const nlohmann::json& fields) {
    for (const auto& [key, value] : fields.items()) {
        if (key == "type") continue;
        if (key == "speed" && value.is_number()) {
            speed = value.get<float>();
        } else if (key == "target" && value.is_string()) {
            targetPath = value.get<std::string>();
        } else {
            // A wrong value type ends up here too, since each branch tests key and type together.
            throw std::runtime_error("SpinModel: unknown or malformed field \"" + key + "\"");
        }
    }
}

void SpinModel::OnCreate() {
    if (targetPath.empty()) return;
    platform::SceneObject* found = Object().FindChild(targetPath);
    if (found == nullptr)
        throw std::runtime_error("SpinModel on '" + Object().Name() + "': no child \"" + targetPath + "\"");
    SetTarget(found);
}

void SpinModel::SetTarget(platform::SceneObject* object) {
    // Null gives id 0, which makes the behaviour turn its own object.
    target = object != nullptr ? object->Id() : 0;
}

platform::SceneObject* SpinModel::TargetObject() const {
    if (target == 0) return &Object();
    // Looked up by id, so a target destroyed meanwhile yields null and the drag is ignored.
    platform::SceneObject* found = Scene().Find(target);
    return found != nullptr && !found->IsDestroyed() ? found : nullptr;
}

void SpinModel::OnDrag(const platform::Vec2& delta) {
    platform::SceneObject* turnedObject = TargetObject();
    if (turnedObject == nullptr) return;
    platform::Transform& turned = turnedObject->GetTransform();
    // The parent's z axis is the local frame's z: the turn goes before the old rotation.
    const platform::Quat turn =
        glm::angleAxis(glm::radians(delta.x * 0.5f * speed), platform::Vec3(0.0f, 0.0f, 1.0f));
    turned.SetLocalRotation(turn * turned.LocalRotation());
}

}  // namespace presentation
