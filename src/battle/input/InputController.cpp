/*
 * Routes taps, drags and zooms through three independent stacks, each made of a live list, a dying
 * list and a walking flag that belong together and go as a set to the shared stack rules. A
 * gesture walks its own live list and stops at the first handler that returns true. An
 * unregistration that arrives during the walk is parked in the dying list and applied when the
 * outermost walk ends; the other gestures' stacks are not affected.
 */
#include "battle/input/InputController.h"

#include "battle/input/InputHandlerStack.h"
#include "platform/ui/UIEventSystem.h"

namespace battle {

using ClickStack = InputHandlerStack<InputHandler>;
using ZoomStack = InputHandlerStack<ZoomHandler>;

InputController& InputController::Instance() {
    static InputController instance;
    return instance;
}

bool InputController::CallClickHandlers(platform::Vec3 screenPos) {
    return ClickStack::Walk(clickHandlerList, dyingClickHandlerList, isCallingClickHandlers, screenPos);
}

bool InputController::CallDragHandlers(platform::Vec3 screenOffset) {
    return ClickStack::Walk(dragHandlerList, dyingDragkHandlerList, isCallingDragHandler, screenOffset);
}

bool InputController::CallZoomHandlers(float delta) {
    return ZoomStack::Walk(zoomHandlerList, dyingZoomHandlerList, isCallingZoomHandler, delta);
}

// The dying list is passed too because a handler unregistered and registered again within one walk
// must lose its pending removal, or the end of the walk would drop it.
void InputController::RegisterClickHandler(const InputHandler& inputHandler) {
    ClickStack::Register(clickHandlerList, dyingClickHandlerList, inputHandler);
}

void InputController::RegisterDragHandler(const InputHandler& inputHandler) {
    ClickStack::Register(dragHandlerList, dyingDragkHandlerList, inputHandler);
}

void InputController::RegisterZoomHandler(const ZoomHandler& zoomHandler) {
    ZoomStack::Register(zoomHandlerList, dyingZoomHandlerList, zoomHandler);
}

void InputController::UnregisterClickHandler(const InputHandler& inputHandler) {
    ClickStack::Unregister(clickHandlerList, dyingClickHandlerList, isCallingClickHandlers, inputHandler);
}

void InputController::UnregisterDragHandler(const InputHandler& inputHandler) {
    ClickStack::Unregister(dragHandlerList, dyingDragkHandlerList, isCallingDragHandler, inputHandler);
}

void InputController::UnregisterZoomHandler(const ZoomHandler& zoomHandler) {
    ZoomStack::Unregister(zoomHandlerList, dyingZoomHandlerList, isCallingZoomHandler, zoomHandler);
}

platform::Vec3 InputController::CurrentTouchPosition() const {
    return {platform::UIEventSystem::Instance().CurrentTouchPosition(), 0.0f};
}

}  // namespace battle
