#include "battle/input/FallbackEventCtrl.h"

#include <glm/geometric.hpp>

#include "battle/WarScene.h"
#include "battle/input/InputController.h"
#include "platform/input/GestureTracker.h"
#include "platform/runtime/Screen.h"
#include "platform/ui/UIEventSystem.h"

namespace battle {

using platform::UIEventSystem;
using platform::Vec2;

InputController& FallbackEventCtrl::Target() const {
    return inputCtrl != nullptr ? *inputCtrl : InputController::Instance();
}

void FallbackEventCtrl::OnEnable() {
    UIEventSystem::Instance().SetFallbackReceiver(this);
}

void FallbackEventCtrl::OnDisable() {
    if (UIEventSystem::Instance().FallbackReceiver() == this)
        UIEventSystem::Instance().SetFallbackReceiver(nullptr);
}

void FallbackEventCtrl::OnClick() {
    Target().CallClickHandlers({UIEventSystem::Instance().CurrentTouchPosition(), 0.0f});
}

void FallbackEventCtrl::OnDrag(const Vec2& delta) {
    const int touches = UIEventSystem::Instance().CurrentTouchCount();
    if (touches < 2)
        Target().CallDragHandlers({delta, 0.0f});
    else if (touches == 2)
        Pinch();
    // Three fingers or more mean nothing on the battlefield.
}

void FallbackEventCtrl::Pinch() {
    const UIEventSystem& events = UIEventSystem::Instance();
    const platform::GestureTracker* state = events.CurrentState();
    if (state == nullptr || state->TouchCount() != 2) return;
    const platform::Touch& first = state->Touches()[0];
    const platform::Touch& second = state->Touches()[1];
    // Both fingers' drags arrive in a frame; one zoom per frame is enough.
    if (events.CurrentTouchId() != second.id) return;
    // A finger that just went down has no previous position to compare with.
    if (first.began || second.began) return;
    const float before = glm::length((first.position - first.delta) - (second.position - second.delta));
    const float now = glm::length(first.position - second.position);
    const float moved = glm::length(first.delta - second.delta);
    const float amount =
        moved / static_cast<float>(platform::Screen::Height()) * WarScene::MAX_DIFF_CAM_ORTH_SIZE;
    // Spreading the fingers zooms in (a smaller view).
    Target().CallZoomHandlers(before < now ? -amount : amount);
}

void FallbackEventCtrl::OnScroll(float delta) {
    Target().CallZoomHandlers(-(WarScene::MAX_DIFF_CAM_ORTH_SIZE * delta));
}

}  // namespace battle
