#pragma once
// The war's own tap stack, put on top of the battlefield's tap handler while the war is in play:
// a tap goes first to the handlers here (the selected command item's), newest first, and only
// reaches the battlefield when none of them consumes it. The war lifecycle resets it when a
// battle loads, starts and ends it with WAR_PLAY and clears it at the war's end; command items
// register through IWarClickHandlers and must unregister before they die. Main thread only.
#include "battle/input/IWarClickHandlers.h"
#include "battle/input/InputController.h"
#include "core/MFList.h"
#include "platform/Math.h"

namespace battle {

class WarInputController : public IWarClickHandlers {
public:
    static WarInputController& Instance();
    // A controller of its own for tests; the game uses Instance().
    WarInputController() = default;
    WarInputController(const WarInputController&) = delete;
    WarInputController& operator=(const WarInputController&) = delete;

    // War loading step 0: empty stack over `inputController`, which must outlive the battle.
    void Reset(InputController& inputController = InputController::Instance());
    // Entering WAR_PLAY: joins the input controller's tap stack. std::logic_error before Reset.
    void OnWarUpdate_Start();
    // Leaving WAR_PLAY.
    void OnWarUpdate_End();
    // War end: leaves the tap stack if still on it and forgets every handler and the controller.
    void Clear();

    void RegisterClickHandler(const InputHandler& inputHandler) override;
    void UnregisterClickHandler(const InputHandler& inputHandler) override;
    // True when one of the handlers here consumed the tap.
    bool CallClickHandlers(platform::Vec3 screenPos);

    const core::MFList<InputHandler>& ClickHandlerList() const { return clickHandlerList; }
    InputController* InputCtrl() const { return inputCtrl; }

private:
    InputHandler AsClickHandler() { return InputHandler(this, &WarInputController::CallClickHandlers); }

    core::MFList<InputHandler> clickHandlerList;
    core::MFList<InputHandler> dyingClickHandlerList;
    bool isCallingClickHandlers = false;
    InputController* inputCtrl = nullptr;
};

}  // namespace battle
