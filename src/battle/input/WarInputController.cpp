/*
 * Lets a whole stack of tap handlers stand as a single entry on another controller's tap stack.
 * Reset binds it to that controller, OnWarUpdate_Start puts CallClickHandlers on the controller's
 * stack and OnWarUpdate_End takes it off. A tap then walks the inner stack, and the result tells
 * the outer walk whether to go on.
 */
#include "battle/input/WarInputController.h"

#include <stdexcept>

#include "battle/input/InputHandlerStack.h"

namespace battle {

using ClickStack = InputHandlerStack<InputHandler>;

WarInputController& WarInputController::Instance() {
    static WarInputController instance;
    return instance;
}

void WarInputController::Reset(InputController& inputController) {
    // A war that never left WAR_PLAY must not leave us on the old controller's stack.
    if (inputCtrl != nullptr && inputCtrl != &inputController)
        inputCtrl->UnregisterClickHandler(AsClickHandler());
    // Resetting over the same controller leaves an existing registration in place; the handlers
    // collected here are dropped either way.
    inputCtrl = &inputController;
    clickHandlerList.Clear();
    dyingClickHandlerList.Clear();
    isCallingClickHandlers = false;
}

void WarInputController::OnWarUpdate_Start() {
    if (inputCtrl == nullptr)
        throw std::logic_error(
            "WarInputController::OnWarUpdate_Start: no input controller (Reset not called)");
    inputCtrl->RegisterClickHandler(AsClickHandler());
}

void WarInputController::OnWarUpdate_End() {
    if (inputCtrl != nullptr) inputCtrl->UnregisterClickHandler(AsClickHandler());
}

void WarInputController::Clear() {
    // Comes first because it needs inputCtrl, which is nulled last; a second Clear finds it null
    // and just empties the lists again.
    OnWarUpdate_End();
    isCallingClickHandlers = false;
    clickHandlerList.Release();
    dyingClickHandlerList.Release();
    inputCtrl = nullptr;
}

void WarInputController::RegisterClickHandler(const InputHandler& inputHandler) {
    ClickStack::Register(clickHandlerList, dyingClickHandlerList, inputHandler);
}

void WarInputController::UnregisterClickHandler(const InputHandler& inputHandler) {
    ClickStack::Unregister(clickHandlerList, dyingClickHandlerList, isCallingClickHandlers, inputHandler);
}

bool WarInputController::CallClickHandlers(platform::Vec3 screenPos) {
    return ClickStack::Walk(clickHandlerList, dyingClickHandlerList, isCallingClickHandlers, screenPos);
}

}  // namespace battle
