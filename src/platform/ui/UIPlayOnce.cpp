/*
 * Drives the effect on unscaled time and puts its scale on the object's transform and its alpha on
 * that object's own widgets; widgets below fade through UIRoot's inherited alpha.
 */
#include "platform/ui/UIPlayOnce.h"

#include "platform/runtime/Time.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UIWidget.h"

namespace platform {

float UIPlayOnce::FrameTime() const {
    return Time::UnscaledDeltaTime();
}

void UIPlayOnce::Apply(float scale, float alpha) {
    GetTransform().SetLocalScale(Vec3(scale));
    for (UIWidget* widget : Object().GetComponents<UIWidget>()) widget->SetAlpha(alpha);
}

}  // namespace platform
