/*
 * Turns a component's colours and orientation into the Lighting value handed to draws. The scene's
 * list of lights is the link to the renderer: OnEnable joins it and OnDisable leaves it. A
 * template may set either colour alone, and the other then keeps its current value.
 */
#include "platform/render/Light.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"

namespace platform {
namespace {

Color ColorField(const nlohmann::json& value, const char* key) {
    if (!value.is_array() || value.size() != 4)
        throw std::runtime_error(std::string("\"") + key + "\" must be [r, g, b, a]");
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(), value[3].get<float>()};
}

}  // namespace

Lighting Light::DefaultLighting() {
    return {glm::normalize(Vec3(0.35f, -0.6f, 0.72f)), {0.8f, 0.8f, 0.8f, 1.0f}, {0.35f, 0.35f, 0.38f, 1.0f}};
}

Lighting Light::Current() const {
    // Normalised here because Lighting promises a unit-length direction to whoever reads it.
    return {glm::normalize(GetTransform().Forward()), color_, ambient_};
}

void Light::Configure(const nlohmann::json& fields) {
    if (auto it = fields.find("color"); it != fields.end()) color_ = ColorField(*it, "color");
    if (auto it = fields.find("ambient"); it != fields.end()) ambient_ = ColorField(*it, "ambient");
}

void Light::OnEnable() {
    Scene().Listed<Light>().push_back(this);
}

void Light::OnDisable() {
    Scene().Unlist<Light>(this);
}

}  // namespace platform
