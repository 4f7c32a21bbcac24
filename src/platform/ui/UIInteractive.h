#pragma once
// A component that hears the gestures aimed at its object: buttons, sliders, text inputs and
// event listeners, and the receiver of gestures no widget takes. The UI event system calls the
// hooks of every enabled interactive component of the touched object (an object with one is a
// hit target if it also has a widget for the area). Handlers may destroy objects, even their
// own, at once: the event system looks the object up again after each call.
#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace platform {

class UIInteractive : public Component {
public:
    ~UIInteractive() override;

    // A touch went down on the object (true) or came up again, wherever it is (false).
    virtual void OnPress(bool /*pressed*/) {}
    // A press and release on the object without dragging.
    virtual void OnClick() {}
    // A touch that went down on the object moved: screen pixels since the last drag.
    virtual void OnDrag(const Vec2& /*delta*/) {}
    // The wheel turned over the object (only when HandlesScroll).
    virtual void OnScroll(float /*delta*/) {}
    // The object became (true) or stopped being (false) the selected one (only when IsSelectable).
    virtual void OnSelect(bool /*selected*/) {}

    virtual bool HandlesScroll() const { return false; }
    virtual bool IsSelectable() const { return false; }
    // False for components that only look interactive (a progress bar): no hit target.
    virtual bool TakesInput() const { return true; }

protected:
    UIInteractive() = default;
};

}  // namespace platform
