#pragma once
// A view of the scene: orthographic or perspective, drawn into the screen or a render target,
// in Depth order with the other cameras. It looks along its object's +z with +y up; screen
// points are pixels from the bottom-left corner of the screen (or of its render target), with z
// the distance in world units in front of the camera. Lists itself with the scene while enabled.
//
// Template fields: "orthographic": bool, "orthographicSize", "fieldOfView", "near", "far",
// "depth", "clear": "color" | "depth" | "nothing", "background": [r, g, b, a],
// "cullingMask": n (bits of layers), "viewport": [x, y, w, h] (0..1).
#include <cstdint>
#include <memory>

#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace platform {

class RenderTarget;

enum class ProjectionType { Orthographic, Perspective };
enum class ClearMode { ColorAndDepth, DepthOnly, Nothing };

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
    Vec3 At(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    Camera() = default;

    ProjectionType Projection() const { return projection_; }
    void SetProjection(ProjectionType projection) { projection_ = projection; }
    bool Orthographic() const { return projection_ == ProjectionType::Orthographic; }
    void SetOrthographic(bool orthographic);
    // Half the visible height in world units (orthographic).
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    // Vertical field of view in degrees (perspective).
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float NearClip() const { return near_; }
    void SetNearClip(float distance) { near_ = distance; }
    float FarClip() const { return far_; }
    void SetFarClip(float distance) { far_ = distance; }

    // Cameras draw in increasing depth; later ones draw over earlier ones.
    int Depth() const { return depth_; }
    void SetDepth(int depth) { depth_ = depth; }
    ClearMode Clear() const { return clear_; }
    void SetClear(ClearMode clear) { clear_ = clear; }
    const Color& BackgroundColor() const { return background_; }
    void SetBackgroundColor(const Color& color) { background_ = color; }
    // Bit n set: objects on layer n are drawn.
    uint32_t CullingMask() const { return cullingMask_; }
    void SetCullingMask(uint32_t mask) { cullingMask_ = mask; }
    bool SeesLayer(int layer) const { return (cullingMask_ >> layer) & 1u; }
    // The part of the screen or target drawn into, in 0..1 of its size.
    const Rect& Viewport() const { return viewport_; }
    void SetViewport(const Rect& viewport) { viewport_ = viewport; }

    const std::shared_ptr<RenderTarget>& TargetTexture() const { return target_; }
    // nullptr draws into the screen.
    void SetTargetTexture(std::shared_ptr<RenderTarget> target) { target_ = std::move(target); }

    // Size of the screen or target, and the pixel rectangle of the viewport inside it.
    int TargetWidth() const;
    int TargetHeight() const;
    Rect PixelRect() const;
    float Aspect() const;

    // World to the GL eye space (which looks along -z) and eye space to clip space.
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    Mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    // Viewport points: (0, 0) bottom-left and (1, 1) top-right of the viewport; z as above.
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Ray ScreenPointToRay(const Vec2& screen) const;

protected:
    void Configure(const nlohmann::json& fields) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    ProjectionType projection_ = ProjectionType::Orthographic;
    float orthographicSize_ = 5.0f;
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    int depth_ = 0;
    ClearMode clear_ = ClearMode::ColorAndDepth;
    Color background_{0.0f, 0.0f, 0.0f, 1.0f};
    uint32_t cullingMask_ = 0xFFFFFFFFu;
    Rect viewport_{0.0f, 0.0f, 1.0f, 1.0f};
    std::shared_ptr<RenderTarget> target_;
};

}  // namespace platform
