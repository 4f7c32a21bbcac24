/*
 * Turns a press or drag into a bar value; both handlers reread the current touch position, so the
 * drag delta goes unused.
 */
#include "platform/ui/UISlider.h"

#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UIWidget.h"

namespace platform {

void UISlider::OnPress(bool pressed) {
    if (pressed) SetFromTouch();
}

void UISlider::OnDrag(const Vec2&) {
    SetFromTouch();
}

void UISlider::SetFromTouch() {
    UIWidget* bar = Object().GetComponent<UIWidget>();
    UIRoot* root = UIRoot::Of(Object());
    if (bar == nullptr || root == nullptr || root->UICamera() == nullptr) return;
    const auto local =
        bar->ScreenToLocal(*root->UICamera(), UIEventSystem::Instance().CurrentTouchPosition());
    const Rect rect = bar->LocalRect();
    if (!local || rect.width <= 0.0f) return;
    // A touch 30 units in from the left of a 120 wide bar gives 0.25.
    SetValue((local->x - rect.x) / rect.width);
}

}  // namespace platform
