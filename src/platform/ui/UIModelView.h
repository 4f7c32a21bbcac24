#pragma once
// A 3D model shown inside a UI layout. The model stays in the widget tree, a child of this
// widget's object (whose box it stands in), but on MODEL_LAYER, which the UI camera does not draw:
// a camera of the view's own, made under the model, draws it into an offscreen picture before the
// UI is drawn, and this widget shows that picture at its depth, so windows and overlays cover the
// model as they cover any widget. The model stands upright along the object's z axis and faces
// the viewer across the object's plane, so a turn about the parent's z axis (a SpinModel) turns
// it about its own vertical axis. Destroying the model is its owner's business; the widget then
// shows nothing until the next Show. Cameras of several views see one another's layer, so each
// draws only the depth right around its own model: boxes must stand at least their width apart,
// as any row or grid of cards does. Main thread only.
#include <memory>
#include <string_view>

#include "platform/Math.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UITexture.h"

namespace platform {

class Camera;
class RenderTarget;

class UIModelView : public UITexture {
public:
    static constexpr int MODEL_LAYER = 6;
    // The share of the box's height (or width) the model fills.
    static constexpr float FILL = 0.92f;
    // Picture pixels per screen pixel, for smooth edges.
    static constexpr int SUPERSAMPLE = 2;
    static constexpr int CAMERA_DEPTH = -100;  // before every camera that draws to the screen

    // Fits `model` (a model instance, a child of this widget's object) into a box of `box` UI
    // units around the object's origin, in the pose of `idleClip`, which then plays in a loop
    // when the model has it; turned `turnDegrees` about its vertical axis. Throws
    // std::logic_error when `model` carries no Model or is not a child of this object.
    void Show(SceneObject& model, const Vec2& box, std::string_view idleClip, float turnDegrees);
    // The camera drawing the shown model, or nullptr when there is none (no model, or it is gone).
    Camera* ViewCamera() const;
    const std::shared_ptr<RenderTarget>& Target() const { return target_; }

protected:
    void Update() override;
    // Sizes the picture and frames the box after the anchors have placed it.
    void LateUpdate() override;

private:
    ObjectId camera_ = 0;
    float reach_ = 0.0f;  // the fitted model's farthest point from its vertical axis, UI units
    std::shared_ptr<RenderTarget> target_;
};

}  // namespace platform
