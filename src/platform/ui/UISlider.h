#pragma once
// A progress bar the player can set: pressing or dragging on the bar's own widget sets the value
// to where the touch is along its width.
#include "platform/ui/UIProgressBar.h"

namespace platform {

class UISlider : public UIProgressBar {
public:
    UISlider() = default;

    void OnPress(bool pressed) override;
    void OnDrag(const Vec2& delta) override;
    bool TakesInput() const override { return true; }

private:
    void SetFromTouch();
};

}  // namespace platform
