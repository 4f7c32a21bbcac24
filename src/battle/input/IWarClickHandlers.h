#pragma once
// The battle input controller's tap stack as a selected command item joins it: the item's tap
// handler is asked before the battlefield's while the item stays selected. Implemented by the
// battle input controller; the command item manager keeps a non-owning pointer for the battle.
#include "battle/input/IInputHandlerRegistry.h"

namespace battle {

class IWarClickHandlers {
public:
    virtual ~IWarClickHandlers() = default;
    // Registering a handler that is already there keeps one registration.
    virtual void RegisterClickHandler(const InputHandler& inputHandler) = 0;
    // Safe while the stack is being walked; unknown handlers are ignored.
    virtual void UnregisterClickHandler(const InputHandler& inputHandler) = 0;
};

}  // namespace battle
