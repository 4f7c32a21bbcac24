#pragma once
// The battlefield's ear in the UI toolkit: the receiver of taps, drags, pinches and wheel turns
// that no widget took, turned into the input controller's tap, drag and zoom gestures. Attach it
// to one object of the battle scene; while enabled it is the toolkit's fallback receiver.
// Main thread only, like the toolkit that calls it.
#include "platform/Math.h"
#include "platform/ui/UIInteractive.h"

namespace battle {

class InputController;

class FallbackEventCtrl : public platform::UIInteractive {
public:
    // Where the gestures go; null (the default) is InputController::Instance().
    void SetInputController(InputController* inputController) { inputCtrl = inputController; }

    void OnClick() override;
    void OnDrag(const platform::Vec2& delta) override;
    void OnScroll(float delta) override;
    bool HandlesScroll() const override { return true; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    InputController& Target() const;
    // Two fingers: called on the second finger's drag, zooms by how far they moved apart or together.
    void Pinch();

    InputController* inputCtrl = nullptr;
};

}  // namespace battle
