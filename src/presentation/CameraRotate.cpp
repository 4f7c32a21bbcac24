/*
 * Each frame aims the camera at the pivot, turns pointer movement into a spin velocity, orbits by
 * it and eases the field of view towards its target. The velocity outlives the drag and decays, so
 * the orbit coasts to a stop after release. Configure fills the public fields from the template,
 * and Start refuses an orthographic camera, whose view a field of view would not change.
 */
#include "presentation/CameraRotate.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Time.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "presentation/PresentationClock.h"

namespace presentation {

platform::Camera& CameraRotate::Cam() const {
    if (cam == nullptr) cam = Object().GetComponent<platform::Camera>();
    if (cam == nullptr)
        throw std::logic_error("CameraRotate needs a Camera on its object '" + Object().Name() + "'");
    return *cam;
}

// A known key with a value of the wrong type falls through to the last branch and throws, so a
// "zoom" of 22.5 is refused. Absent keys keep their defaults.
void CameraRotate::Configure(const nlohmann::json& fields) {
    for (const auto& [key, value] : fields.items()) {
        if (key == "type") continue;
        if (key == "zoom" && value.is_number_integer()) {
            zoom = value.get<int>();
        } else if (key == "normal" && value.is_number_integer()) {
            normal = value.get<int>();
        } else if (key == "smooth" && value.is_number()) {
            smooth = value.get<float>();
        } else if (key == "pivot" && value.is_array() && value.size() == 3) {
            pivot = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
        } else if (key == "clickingButton" && value.is_boolean()) {
            clickingButton = value.get<bool>();
        } else {
            throw std::runtime_error("CameraRotate: unknown or malformed field \"" + key + "\"");
        }
    }
}

void CameraRotate::Start() {
    if (Cam().Orthographic())
        throw std::logic_error("CameraRotate on '" + Object().Name() + "' needs a perspective camera");
}

void CameraRotate::Update() {
    // Whoever reads input first in a frame applies it; without a UI root that may be us.
    platform::Input& input = platform::Input::Instance();
    input.ProcessFrame(platform::Time::FrameCount());
    const platform::GestureTracker& state = input.State();
    const float dt = PresentationClock::Instance().DeltaTime();
    platform::Transform& trans = GetTransform();

    trans.LookAt(pivot);
    if (!clickingButton && (state.PointerButtonHeld(platform::PointerButton::Left) ||
                            state.PointerButtonHeld(platform::PointerButton::Right))) {
        const float h = state.Axis("Mouse X");
        // The power is taken of the absolute value, as a negative base with exponent 1.5 gives
        // NaN, and the sign is put back after. Small movements are damped and large ones boosted:
        // 0.25 adds 0.125, -4 adds -8.
        rotationVelocity.x += std::pow(std::abs(h), 1.5f) * (h > 0.0f ? 1.0f : h < 0.0f ? -1.0f : 0.0f);
    }
    // Blend factors stay in 0..1: a long frame stops the turn instead of reversing it.
    rotationVelocity = glm::mix(rotationVelocity, platform::Vec2(0.0f), std::clamp(dt * 10.0f, 0.0f, 1.0f));
    // The velocity is applied per frame, without the frame time. At 1/60 s the blend above keeps
    // five sixths of it, so 6 becomes 5.
    trans.RotateAround(platform::Vec3(0.0f), platform::Vec3(0.0f, 1.0f, 0.0f), rotationVelocity.x);
    if (state.PointerButtonDown(platform::PointerButton::Right)) isZoomed = !isZoomed;
    platform::Camera& camera = Cam();
    const float targetFov = static_cast<float>(isZoomed ? zoom : normal);
    // Closes a share of the remaining gap: from 40 towards 22 with smooth 5 and a 0.02 s frame,
    // the first step gives 38.2.
    camera.SetFieldOfView(glm::mix(camera.FieldOfView(), targetFov, std::clamp(dt * smooth, 0.0f, 1.0f)));
}

}  // namespace presentation
