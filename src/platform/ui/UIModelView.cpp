#include "platform/ui/UIModelView.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/model/Animation.h"
#include "platform/model/Model.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UIRoot.h"

namespace platform {
namespace {

// Takes a model's (and a camera's) up, +y, to the object's +z and its front, -z, to the
// object's -y: the model stands out of the layout's plane and looks down its -y axis, where
// the view's camera stands looking back along +y. A half turn about (0, 1, 1).
const Quat UPRIGHT(0.0f, 0.0f, 0.70710678f, 0.70710678f);
// The light of the view, in the camera's space: from the upper left, over the viewer's shoulder.
const Vec3 LIGHT_DIRECTION = glm::normalize(Vec3(0.45f, -0.5f, 0.75f));

}  // namespace

void UIModelView::Show(SceneObject& model, const Vec2& box, std::string_view idleClip, float turnDegrees) {
    Model* shape = model.GetComponent<Model>();
    if (shape == nullptr) throw std::logic_error("UIModelView: '" + model.Name() + "' is not a model");
    if (model.Parent() != &Object())
        throw std::logic_error("UIModelView: '" + model.Name() + "' is not a child of '" + Object().Name() +
                               "'");
    if (Camera* old = ViewCamera()) old->SetTargetTexture(nullptr);

    model.SetLayerRecursively(MODEL_LAYER);
    Transform& placed = model.GetTransform();
    placed.SetLocalPose(Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f));
    placed.SetLocalScale(Vec3(1.0f));
    if (Animation* player = model.GetComponent<Animation>(); player != nullptr && shape->HasClip(idleClip)) {
        player->AddClip(idleClip).wrapMode = ClipWrapMode::Loop;
        player->Play(idleClip);
        player->Sample();
    }

    // Unturned at the origin, the model's own space is this object's space.
    const Mat4 toLocal = Object().GetTransform().WorldToLocal();
    Vec3 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
    float reach = 0.0f;
    if (const auto bounds = shape->WorldBounds())
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 world((corner & 1) ? bounds->max.x : bounds->min.x,
                             (corner & 2) ? bounds->max.y : bounds->min.y,
                             (corner & 4) ? bounds->max.z : bounds->min.z);
            const Vec3 p = Vec3(toLocal * Vec4(world, 1.0f));
            low = glm::min(low, p);
            high = glm::max(high, p);
            reach = std::max(reach, std::hypot(p.x, p.z));
        }
    const float height = high.y - low.y;
    float scale = 1.0f;
    if (height > 0.0f && reach > 0.0f) scale = std::min(FILL * box.y / height, FILL * box.x / (2.0f * reach));
    placed.SetLocalScale(Vec3(scale));
    placed.SetLocalRotation(glm::angleAxis(glm::radians(turnDegrees), Vec3(0.0f, 0.0f, 1.0f)) * UPRIGHT);
    const float feet = high.y > low.y ? low.y : 0.0f;
    placed.SetLocalPosition({0.0f, 0.0f, (1.0f - FILL) / 2.0f * box.y - feet * scale});
    reach_ = reach * scale;

    SetSize(box);
    SceneObject& cameraObject = Scene().CreateObject("ModelViewCamera", &model);
    cameraObject.SetLayer(MODEL_LAYER);
    cameraObject.GetTransform().SetLocalScale(Vec3(1.0f / scale));
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.SetOrthographic(true);
    camera.SetClear(ClearMode::ColorAndDepth);
    camera.SetBackgroundColor({0.0f, 0.0f, 0.0f, 0.0f});
    camera.SetCullingMask(1u << MODEL_LAYER);
    camera.SetDepth(CAMERA_DEPTH);
    SceneObject& lightObject = Scene().CreateObject("ModelViewLight", &cameraObject);
    lightObject.SetLayer(MODEL_LAYER);
    lightObject.GetTransform().LookAt(lightObject.GetTransform().TransformPoint(LIGHT_DIRECTION));
    lightObject.AddComponent<Light>();
    camera_ = cameraObject.Id();
    LateUpdate();
}

Camera* UIModelView::ViewCamera() const {
    SceneObject* object = camera_ != 0 ? Scene().Find(camera_) : nullptr;
    return object != nullptr && !object->IsDestroyed() ? object->GetComponent<Camera>() : nullptr;
}

void UIModelView::Update() {
    // Before the UI root lays out its widgets (in LateUpdate), so a box whose model is gone is
    // empty in the same frame.
    if (ViewCamera() == nullptr) SetTexture(nullptr);
}

void UIModelView::LateUpdate() {
    Camera* camera = ViewCamera();
    if (camera == nullptr) return;
    const UIRoot* root = UIRoot::Of(Object());
    const float pixels = (root != nullptr ? root->PixelsPerUnit() : 1.0f) * SUPERSAMPLE;
    const int width = std::clamp(static_cast<int>(std::lround(Width() * pixels)), 1, Texture::MAX_SIZE);
    const int height = std::clamp(static_cast<int>(std::lround(Height() * pixels)), 1, Texture::MAX_SIZE);
    if (!target_)
        target_ = std::make_shared<RenderTarget>(width, height);
    else if (target_->Width() != width || target_->Height() != height)
        target_->Resize(width, height);
    camera->SetTargetTexture(target_);
    SetTexture(target_->ColorTexture());

    // Across the layout's plane, looking back at the model along +y, framing the box; the
    // depth drawn reaches just round the model, so neighbouring views stay out of the picture.
    const Transform& here = Object().GetTransform();
    const float unit = here.LossyScale().x;
    const float distance = 2.0f * (Width() + reach_) + 1.0f;
    Transform& eye = camera->Object().GetTransform();
    eye.SetPosition(here.TransformPoint({0.0f, -distance, Height() / 2.0f}));
    eye.SetRotation(here.Rotation() * UPRIGHT);
    camera->SetOrthographicSize(unit * Height() / 2.0f);
    camera->SetNearClip(unit * (distance - reach_ * 1.1f - 1.0f));
    camera->SetFarClip(unit * (distance + reach_ * 1.1f + 1.0f));
}

}  // namespace platform
