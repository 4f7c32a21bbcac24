#pragma once
// The result window's "Watch replay" button: shown when the battle just played was kept as a
// replay; a tap leaves the result and plays that battle again (WarManager::WatchReplay). Sits
// beside the UIButton it listens to (a template without one is refused).
#include "platform/scene/Component.h"

namespace screens {

class WatchReplayBtnCtrl final : public platform::Component {
public:
    void OnClick();

protected:
    void OnCreate() override;
    void OnEnable() override;
};

}  // namespace screens
