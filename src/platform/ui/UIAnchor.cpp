/*
 * Places an object at set distances from the edges of its root's visible rectangle, stretching its
 * widget where opposite sides are both set. Apply converts position and size into the camera's
 * local space, solves each axis on its own with Pin, and converts the results back.
 */
#include "platform/ui/UIAnchor.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UIFields.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UIWidget.h"

namespace platform {
namespace {

// One axis: where the pivot goes and, when both edges are pinned, the new extent.
// `low`/`high` are the screen's edges, `extent` the widget's current extent (0 without one).
void Pin(std::optional<float> lowOffset, std::optional<float> highOffset, float low, float high, float pivot,
         float& extent, float& position) {
    // The pivot runs from 0 at the low edge to 1 at the high edge. With edges -400 and 400,
    // offsets 10 and 30 and pivot 0.5, the extent is 760 and the position -390 + 380 = -10.
    // Offsets that cross give an extent of 0, not a negative one.
    if (lowOffset && highOffset) {
        extent = std::max(0.0f, (high - *highOffset) - (low + *lowOffset));
        position = low + *lowOffset + pivot * extent;
    } else if (lowOffset) {
        position = low + *lowOffset + pivot * extent;
    } else if (highOffset) {
        position = high - *highOffset - (1.0f - pivot) * extent;
    }
}

}  // namespace

void UIAnchor::Apply(UIRoot& root) {
    if (!left_ && !right_ && !bottom_ && !top_) return;
    Camera* camera = root.UICamera();
    if (camera == nullptr) return;
    const Transform& view = camera->GetTransform();
    Transform& transform = GetTransform();
    const Rect screen = root.VisibleRect();
    // Pin changes only x and y, so the object keeps its depth in front of the camera.
    Vec3 local = view.InverseTransformPoint(transform.Position());
    const Vec3 viewScale = view.LossyScale();
    const Vec3 ownScale = transform.LossyScale();
    // Turns widget units into camera units; a zero camera scale falls back to 1 to avoid dividing
    // by zero.
    const Vec2 scale{viewScale.x != 0.0f ? ownScale.x / viewScale.x : 1.0f,
                     viewScale.y != 0.0f ? ownScale.y / viewScale.y : 1.0f};

    UIWidget* widget = Object().GetComponent<UIWidget>();
    Vec2 pivot{0.5f, 0.5f};
    // Without a widget the object is a point: its extent is zero, so the pivot has no effect.
    Vec2 extent{0.0f, 0.0f};
    if (widget != nullptr) {
        widget->Geometry(root.PixelsPerUnit());  // labels settle their size first
        pivot = widget->Pivot();
        extent = widget->Size() * scale;
    }
    const Vec2 before = extent;
    Pin(left_, right_, screen.x, screen.x + screen.width, pivot.x, extent.x, local.x);
    Pin(bottom_, top_, screen.y, screen.y + screen.height, pivot.y, extent.y, local.y);
    // Only an axis with both sides set changes the extent, so a widget pinned on one side keeps
    // its size. At scale 2 an extent of 760 is stored as size 380.
    if (widget != nullptr && extent != before)
        widget->SetSize(
            {scale.x != 0.0f ? extent.x / scale.x : 0.0f, scale.y != 0.0f ? extent.y / scale.y : 0.0f});
    transform.SetPosition(view.TransformPoint(local));
}

void UIAnchor::Configure(const nlohmann::json& fields) {
    for (const auto& [key, value] : fields.items()) {
        if (key == "type") continue;
        std::optional<float>* side = key == "left"     ? &left_
                                     : key == "right"  ? &right_
                                     : key == "bottom" ? &bottom_
                                     : key == "top"    ? &top_
                                                       : nullptr;
        // A misspelt side fails loudly instead of leaving the object unpinned.
        if (side == nullptr) throw std::runtime_error("unknown field \"" + key + "\"");
        *side = uifields::Number(key, value);
    }
}

}  // namespace platform
