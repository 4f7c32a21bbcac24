#pragma once
// A rectangle of the UI: size, pivot, colour and depth, placed by its object's transform. The
// plain widget draws nothing (an invisible hit area or a layout box); labels, sprites and
// textures derive from it and fill its geometry. Drawn by the UI root above it, in depth order
// and, for equal depths, in tree order (later over earlier). The geometry is rebuilt only after
// MarkChanged (or a change of screen scale). Units are UI units; the pivot is 0..1 of the size.
//
// Template fields: "size": [w, h], "pivot": [x, y], "color": [r, g, b(, a)], "depth": n,
// "raycastTarget": bool (takes touches even without a button or listener, so they do not fall
// through to what is behind).
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "platform/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/UIGeometry.h"

namespace platform {

class Camera;

class UIWidget : public Component {
public:
    UIWidget() = default;

    float Width() const { return size_.x; }
    float Height() const { return size_.y; }
    const Vec2& Size() const { return size_; }
    void SetSize(const Vec2& size);
    void SetWidth(float width) { SetSize({width, size_.y}); }
    void SetHeight(float height) { SetSize({size_.x, height}); }
    const Vec2& Pivot() const { return pivot_; }
    void SetPivot(const Vec2& pivot);
    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color);
    float Alpha() const { return color_.a; }
    void SetAlpha(float alpha);
    int Depth() const { return depth_; }
    void SetDepth(int depth) { depth_ = depth; }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }

    // The rectangle in the object's local space.
    Rect LocalRect() const;
    // Where the ray through a screen point of `camera` meets the widget's plane, in local space.
    std::optional<Vec2> ScreenToLocal(const Camera& camera, const Vec2& screen) const;
    // Whether that point lies in the rectangle.
    bool HitByScreenPoint(const Camera& camera, const Vec2& screen) const;

    void MarkChanged() { changed_ = true; }
    // The geometry at this screen scale (screen pixels per UI unit), rebuilt if due.
    const UIGeometry& Geometry(float pixelsPerUnit);

protected:
    // Fills `geometry` (already cleared) in local space.
    virtual void OnFill(UIGeometry& geometry, float pixelsPerUnit);
    // One template field; false when the key is not one of this widget's.
    virtual bool ConfigureField(const std::string& key, const nlohmann::json& value);
    void Configure(const nlohmann::json& fields) override;
    // A size the content decided while filling (a label fitting its text): no refill follows.
    void AdoptSize(const Vec2& size) { size_ = size; }

private:
    Vec2 size_{100.0f, 100.0f};
    Vec2 pivot_{0.5f, 0.5f};
    Color color_{1.0f, 1.0f, 1.0f, 1.0f};
    int depth_ = 0;
    bool raycastTarget_ = false;
    bool changed_ = true;
    float filledScale_ = 0;
    UIGeometry geometry_;
};

}  // namespace platform
