/*
 * Holds the rectangle, colour and input settings shared by the UI's drawable elements, and caches
 * their geometry. Setters that affect the picture raise a changed flag; Geometry checks it and
 * calls the derived class's OnFill only when needed. Hit tests work from the transform and
 * rectangle, never from the cached geometry.
 */
#include "platform/ui/UIWidget.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UIFields.h"

namespace platform {

void UIWidget::SetSize(const Vec2& size) {
    // Negative sizes become zero before the comparison, so rectangles never have a negative extent
    // through this setter.
    const Vec2 clamped{std::max(0.0f, size.x), std::max(0.0f, size.y)};
    if (clamped == size_) return;
    size_ = clamped;
    MarkChanged();
}

void UIWidget::SetPivot(const Vec2& pivot) {
    if (pivot == pivot_) return;
    pivot_ = pivot;
    MarkChanged();
}

void UIWidget::SetColor(const Color& color) {
    if (color == color_) return;
    color_ = color;
    MarkChanged();
}

void UIWidget::SetAlpha(float alpha) {
    Color color = color_;
    color.a = alpha;
    SetColor(color);
}

Rect UIWidget::LocalRect() const {
    // The pivot sits at the local origin: size 100 x 40 with pivot (0.5, 0) gives x from -50 to 50
    // and y from 0 to 40.
    return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y};
}

std::optional<Vec2> UIWidget::ScreenToLocal(const Camera& camera, const Vec2& screen) const {
    const Ray ray = camera.ScreenPointToRay(screen);
    const Transform& transform = GetTransform();
    const Vec3 normal = transform.Forward();
    const float facing = glm::dot(normal, ray.direction);
    // A ray nearly parallel to the plane has no usable meeting point, and the division below would
    // blow up.
    if (std::abs(facing) < 1e-6f) return std::nullopt;
    const float distance = glm::dot(normal, transform.Position() - ray.origin) / facing;
    return Vec2(transform.InverseTransformPoint(ray.At(distance)));
}

bool UIWidget::HitByScreenPoint(const Camera& camera, const Vec2& screen) const {
    const auto local = ScreenToLocal(camera, screen);
    if (!local) return false;
    const Rect rect = LocalRect();
    // All four edges count as inside, so a point on a shared edge hits both neighbours.
    return local->x >= rect.x && local->x <= rect.x + rect.width && local->y >= rect.y &&
           local->y <= rect.y + rect.height;
}

const UIGeometry& UIWidget::Geometry(float pixelsPerUnit) {
    if (changed_ || pixelsPerUnit != filledScale_) {
        // Cleared before filling, so a MarkChanged made during OnFill survives and causes another
        // fill on the next call.
        changed_ = false;
        filledScale_ = pixelsPerUnit;
        geometry_.Clear();
        OnFill(geometry_, pixelsPerUnit);
    }
    return geometry_;
}

void UIWidget::OnFill(UIGeometry&, float) {}

bool UIWidget::ConfigureField(const std::string& key, const nlohmann::json& value) {
    using namespace uifields;
    if (key == "size") {
        SetSize(Vector2(key, value));
    } else if (key == "pivot") {
        SetPivot(Vector2(key, value));
    } else if (key == "color") {
        SetColor(ColorValue(key, value));
    } else if (key == "depth") {
        SetDepth(Integer(key, value));
    } else if (key == "raycastTarget") {
        SetRaycastTarget(Boolean(key, value));
    } else {
        return false;
    }
    return true;
}

void UIWidget::Configure(const nlohmann::json& fields) {
    for (const auto& [key, value] : fields.items()) {
        if (key == "type") continue;
        // Unknown keys are errors, so a misspelt field does not pass silently.
        if (!ConfigureField(key, value)) throw std::runtime_error("unknown field \"" + key + "\"");
    }
}

}  // namespace platform
