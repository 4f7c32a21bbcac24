/*
 * Turns a click into an instance of the effect template, placed where the UI camera maps the touch
 * and parented to that camera's object. OnCreate finds the camera and tries the template before it
 * adds the listener, so OnClick uses camRefs unchecked and tests only the template. OnDestroy
 * takes the listener off again.
 */
#include "presentation/TapEffectRoot.h"

#include <stdexcept>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UIEventSystem.h"

namespace presentation {

void TapEffectRoot::OnCreate() {
    Scene().KeepOnSceneLoad(Object());
    camRefs = Object().GetComponent<platform::Camera>();
    if (camRefs == nullptr)
        throw std::logic_error("TapEffectRoot needs the UI camera on its object '" + Object().Name() + "'");
    tapEffectPref = platform::Resources::Instance().LoadTemplate(TAP_EFFECT_PREF_PATH);
    if (tapEffectPref == nullptr)
        platform::Log(platform::LogCategory::Load, "{}: tap effect template not found; taps show nothing",
                      TAP_EFFECT_PREF_PATH);
    clickToken =
        platform::UIEventSystem::Instance().AddClickListener([this](platform::SceneObject*) { OnClick(); });
}

void TapEffectRoot::OnDestroy() {
    // The callback captures this, so it must not outlive the component; token 0 means none was
    // added.
    if (clickToken != 0) platform::UIEventSystem::Instance().RemoveClickListener(clickToken);
    clickToken = 0;
}

void TapEffectRoot::OnClick() {
    if (tapEffectPref == nullptr || !IsActiveAndEnabled()) return;
    const platform::Vec2 touch = platform::UIEventSystem::Instance().CurrentTouchPosition();
    const platform::Vec3 at = camRefs->ScreenToWorldPoint({touch.x, touch.y, 0.0f});
    Scene().Instantiate(*tapEffectPref, &Object(), at, platform::Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace presentation
