#pragma once
// The battle's gesture stacks: for taps, drags and zooms, the handlers that want them, asked
// newest first until one consumes the gesture. Fed by the fallback event receiver with what no
// widget took; the battlefield and the war's tap controller join and leave the stacks. Handlers
// are kept by target and method and never owned: whoever registers must unregister before its
// target dies. Process-wide and kept across battles; main thread only.
#include "battle/input/IInputHandlerRegistry.h"
#include "core/MFList.h"
#include "platform/Math.h"

namespace battle {

class InputController : public IInputHandlerRegistry {
public:
    static InputController& Instance();
    // A controller of its own for tests; the game uses Instance().
    InputController() = default;
    InputController(const InputController&) = delete;
    InputController& operator=(const InputController&) = delete;

    // Each returns true when a handler consumed the gesture.
    bool CallClickHandlers(platform::Vec3 screenPos);
    bool CallDragHandlers(platform::Vec3 screenOffset);
    bool CallZoomHandlers(float delta);

    // Safe from inside any handler; see InputHandlerStack for the rules.
    void RegisterClickHandler(const InputHandler& inputHandler) override;
    void RegisterDragHandler(const InputHandler& inputHandler) override;
    void RegisterZoomHandler(const ZoomHandler& zoomHandler) override;
    void UnregisterClickHandler(const InputHandler& inputHandler) override;
    void UnregisterDragHandler(const InputHandler& inputHandler) override;
    void UnregisterZoomHandler(const ZoomHandler& zoomHandler) override;

    // The UI toolkit's current touch, z = 0; the zero vector outside a gesture.
    platform::Vec3 CurrentTouchPosition() const override;

    // The live stacks, oldest first; handlers unregistered during a walk are still here until it ends.
    const core::MFList<InputHandler>& ClickHandlerList() const { return clickHandlerList; }
    const core::MFList<InputHandler>& DragHandlerList() const { return dragHandlerList; }
    const core::MFList<ZoomHandler>& ZoomHandlerList() const { return zoomHandlerList; }

private:
    core::MFList<InputHandler> clickHandlerList;
    core::MFList<InputHandler> dragHandlerList;
    core::MFList<ZoomHandler> zoomHandlerList;
    core::MFList<InputHandler> dyingClickHandlerList;
    core::MFList<InputHandler> dyingDragkHandlerList;
    core::MFList<ZoomHandler> dyingZoomHandlerList;
    bool isCallingClickHandlers = false;
    bool isCallingDragHandler = false;
    bool isCallingZoomHandler = false;
};

}  // namespace battle
