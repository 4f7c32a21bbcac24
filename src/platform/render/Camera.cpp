/*
 * Converts points between world, viewport and screen for both projections, and reads a camera's
 * settings from JSON. The view matrix comes from the object's transform, the projection from the
 * lens settings and the shape of the pixel rectangle; both are worked out anew on each call, so
 * there is no cached matrix to invalidate. The screen methods wrap the viewport methods with the
 * pixel rectangle's offset and size, and a picking ray is built from two such points.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/render/RenderTarget.h"
#include "platform/runtime/Screen.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"

namespace platform {

void Camera::SetOrthographic(bool orthographic) {
    projection_ = orthographic ? ProjectionType::Orthographic : ProjectionType::Perspective;
}

int Camera::TargetWidth() const {
    return target_ ? target_->Width() : Screen::Width();
}
int Camera::TargetHeight() const {
    return target_ ? target_->Height() : Screen::Height();
}

// A viewport of {0.5, 0, 0.5, 1} on an 800 x 600 target gives {400, 0, 400, 600}, the right half.
Rect Camera::PixelRect() const {
    const float w = static_cast<float>(TargetWidth()), h = static_cast<float>(TargetHeight());
    return {viewport_.x * w, viewport_.y * h, viewport_.width * w, viewport_.height * h};
}

float Camera::Aspect() const {
    Rect pixels = PixelRect();
    // A viewport without height gets a ratio of 1 in place of a division by zero.
    return pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f;
}

Mat4 Camera::ViewMatrix() const {
    // The world is seen along the camera's +z; GL eye space looks along -z, hence the flip.
    const Transform& t = Object().GetTransform();
    // Built from position and rotation alone, so a scale on the object does not stretch the view.
    Mat4 cameraToWorld = glm::translate(Mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

Mat4 Camera::ProjectionMatrix() const {
    const float aspect = Aspect();
    if (Orthographic()) {
        // Size 5 with an aspect of 2 gives half extents of 10 by 5, a view 20 units wide and 10
        // high.
        const float h = orthographicSize_, w = orthographicSize_ * aspect;
        return glm::ortho(-w, w, -h, h, near_, far_);
    }
    return glm::perspective(glm::radians(fieldOfView_), aspect, near_, far_);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    Vec4 eye = ViewMatrix() * Vec4(world, 1.0f);
    Vec4 clip = ProjectionMatrix() * eye;
    // In perspective, w is the distance in front of the camera, and it is 0 for a point in the
    // camera's own plane, which is left undivided. Points behind the camera also give an x and y,
    // so callers must look at the sign of z.
    Vec3 ndc = clip.w != 0.0f ? Vec3(clip) / clip.w : Vec3(clip);
    // Maps -1..1 to 0..1. The z comes from eye space and not from the depth range, so that
    // ViewportToWorldPoint can take it back as a distance.
    return {(ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, -eye.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
    const float ndcX = viewport.x * 2.0f - 1.0f, ndcY = viewport.y * 2.0f - 1.0f;
    const float distance = viewport.z;
    Vec3 eye;
    if (Orthographic()) {
        eye = {ndcX * orthographicSize_ * Aspect(), ndcY * orthographicSize_, -distance};
    } else {
        // Half the visible height at distance 1. With a field of view of 90 it is 1, so the top
        // edge at distance 10 lies 10 units above the axis. At distance 0 all viewport points fall
        // together on the camera's position.
        const float tanHalf = std::tan(glm::radians(fieldOfView_) * 0.5f);
        eye = {ndcX * tanHalf * Aspect() * distance, ndcY * tanHalf * distance, -distance};
    }
    return Vec3(glm::inverse(ViewMatrix()) * Vec4(eye, 1.0f));
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    Vec3 v = WorldToViewportPoint(world);
    Rect pixels = PixelRect();
    return {pixels.x + v.x * pixels.width, pixels.y + v.y * pixels.height, v.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    Rect pixels = PixelRect();
    // A rectangle without width or height maps to 0, its left or bottom edge, instead of dividing
    // by zero.
    const float vx = pixels.width > 0.0f ? (screen.x - pixels.x) / pixels.width : 0.0f;
    const float vy = pixels.height > 0.0f ? (screen.y - pixels.y) / pixels.height : 0.0f;
    return ViewportToWorldPoint({vx, vy, screen.z});
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    Vec3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, near_});
    // Two depths under the same pixel give the direction in either projection: parallel rays for
    // orthographic, spreading ones for perspective. Away from the centre a perspective pair is
    // more than 1 apart, hence the normalising. The ray starts on the near plane, not at the
    // camera.
    Vec3 farPoint = ScreenToWorldPoint({screen.x, screen.y, near_ + 1.0f});
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

// Keys that are absent keep their current values. Fields are applied as they are read, so a throw
// partway leaves the earlier ones set.
void Camera::Configure(const nlohmann::json& fields) {
    auto number = [&](const char* key, float& out) {
        if (auto it = fields.find(key); it != fields.end()) {
            if (!it->is_number()) throw std::runtime_error(std::string("\"") + key + "\" must be a number");
            out = it->get<float>();
        }
    };
    for (const auto& [key, value] : fields.items()) {
        // The four lens numbers are only recognised here, so they do not count as unknown; the
        // calls after the loop read them with a type check. "type" is accepted and ignored.
        if (key == "type" || key == "orthographicSize" || key == "fieldOfView" || key == "near" ||
            key == "far")
            continue;
        if (key == "orthographic") {
            SetOrthographic(value.get<bool>());
        } else if (key == "depth") {
            depth_ = value.get<int>();
        } else if (key == "clear") {
            const std::string mode = value.get<std::string>();
            if (mode == "color")
                clear_ = ClearMode::ColorAndDepth;
            else if (mode == "depth")
                clear_ = ClearMode::DepthOnly;
            else if (mode == "nothing")
                clear_ = ClearMode::Nothing;
            else
                throw std::runtime_error("\"clear\" must be \"color\", \"depth\" or \"nothing\"");
        } else if (key == "background") {
            if (!value.is_array() || value.size() != 4)
                throw std::runtime_error("\"background\" must be [r, g, b, a]");
            background_ = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                           value[3].get<float>()};
        } else if (key == "cullingMask") {
            cullingMask_ = value.get<uint32_t>();
        } else if (key == "viewport") {
            if (!value.is_array() || value.size() != 4)
                throw std::runtime_error("\"viewport\" must be [x, y, w, h]");
            viewport_ = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                         value[3].get<float>()};
        } else {
            throw std::runtime_error("unknown field \"" + key + "\"");
        }
    }
    number("orthographicSize", orthographicSize_);
    number("fieldOfView", fieldOfView_);
    number("near", near_);
    number("far", far_);
}

void Camera::OnEnable() {
    Scene().Listed<Camera>().push_back(this);
}

void Camera::OnDisable() {
    Scene().Unlist<Camera>(this);
}

}  // namespace platform
