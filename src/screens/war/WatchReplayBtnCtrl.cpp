#include "screens/war/WatchReplayBtnCtrl.h"

#include <stdexcept>

#include "battle/war/WarManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UIButton.h"

namespace screens {

void WatchReplayBtnCtrl::OnCreate() {
    platform::UIButton* button = Object().GetComponent<platform::UIButton>();
    if (button == nullptr)
        throw std::runtime_error("watch-replay button " + Object().Name() + " needs a UIButton");
    button->AddOnClick([this] { OnClick(); });
}

void WatchReplayBtnCtrl::OnEnable() {
    // A watched replay's war never reaches the result window, so the last replay is this battle's.
    if (!battle::WarManager::LastReplay()) Object().SetActive(false);
}

void WatchReplayBtnCtrl::OnClick() {
    battle::WarManager::WatchReplay(battle::WarManager::LastReplay());
}

}  // namespace screens
