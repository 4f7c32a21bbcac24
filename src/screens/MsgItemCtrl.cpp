/*
 * Fades a label by adding up frame time, and raises isEnd once the full duration has passed; the
 * item does not destroy itself.
 */
#include "screens/MsgItemCtrl.h"

#include <stdexcept>
#include <string>

#include "platform/runtime/Time.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UILabel.h"

namespace screens {

void MsgItemCtrl::OnCreate() {
    trans = &GetTransform();
    lbl = Object().GetComponentInChildren<platform::UILabel>(true);
    if (lbl == nullptr) throw std::runtime_error("message template " + Object().Name() + " has no label");
}

void MsgItemCtrl::SetMsg(std::string_view text, const platform::Color& color) {
    // Covers a text set before OnCreate has run.
    if (lbl == nullptr) OnCreate();
    lbl->SetText(std::string(text));
    lbl->SetColor(color);
}

void MsgItemCtrl::Update() {
    if (isEnd) return;
    duration += platform::Time::DeltaTime();
    const float progress = duration / FADE_OUT_DURATION;
    platform::Color color = lbl->GetColor();
    // After 1.2 of 4.8 seconds alpha is 0.75. This replaces whatever alpha SetMsg was given.
    color.a = 1.0f - progress;
    if (color.a < 0.0f) color.a = 0.0f;
    lbl->SetColor(color);
    if (progress > 1.0f) isEnd = true;
}

}  // namespace screens
