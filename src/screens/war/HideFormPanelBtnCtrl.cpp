/*
 * Wires the sibling button's tap at creation to a handler that only asks the command item manager
 * to drop the selection, so the panel itself is never touched from here.
 */
#include "screens/war/HideFormPanelBtnCtrl.h"

#include <stdexcept>

#include "battle/PlayerItemManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UIButton.h"

namespace screens {

void HideFormPanelBtnCtrl::OnCreate() {
    platform::UIButton* button = Object().GetComponent<platform::UIButton>();
    if (button == nullptr)
        throw std::runtime_error("hide-panel button " + Object().Name() + " needs a UIButton");
    button->AddOnClick([this] { OnClick(); });
}

void HideFormPanelBtnCtrl::OnClick() {
    battle::PlayerItemManager::Instance().UnSelectCurPlayerForItem();
}

}  // namespace screens
