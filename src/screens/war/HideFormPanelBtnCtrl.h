#pragma once
// The formation panel's close button: a tap unselects the selected formation through the
// command item manager, whose unselection then hides the panel. Sits beside the UIButton it
// listens to (a template without one is refused).
#include "platform/scene/Component.h"

namespace screens {

class HideFormPanelBtnCtrl final : public platform::Component {
public:
    void OnClick();

protected:
    void OnCreate() override;
};

}  // namespace screens
