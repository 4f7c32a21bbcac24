#pragma once
// The battle input controller as the battlefield sees it: the three gesture stacks it joins
// while a battle is loaded, and the current touch that a drag is measured from. Implemented by
// the input controller; the battlefield keeps a non-owning pointer between RegisterInputHandlers
// and UnregisterInputHandlers.
#include "core/Delegate.h"
#include "platform/Math.h"

namespace battle {

// A tap (screen position) or a drag (screen offset), z = 0; true when the gesture was consumed.
using InputHandler = core::Delegate<bool(platform::Vec3)>;
// A zoom by `delta` (negative zooms in); true when consumed.
using ZoomHandler = core::Delegate<bool(float)>;

class IInputHandlerRegistry {
public:
    virtual ~IInputHandlerRegistry() = default;

    virtual void RegisterClickHandler(const InputHandler& inputHandler) = 0;
    virtual void RegisterDragHandler(const InputHandler& inputHandler) = 0;
    virtual void RegisterZoomHandler(const ZoomHandler& zoomHandler) = 0;
    virtual void UnregisterClickHandler(const InputHandler& inputHandler) = 0;
    virtual void UnregisterDragHandler(const InputHandler& inputHandler) = 0;
    virtual void UnregisterZoomHandler(const ZoomHandler& zoomHandler) = 0;

    // The screen position of the touch being dragged.
    virtual platform::Vec3 CurrentTouchPosition() const = 0;
};

}  // namespace battle
