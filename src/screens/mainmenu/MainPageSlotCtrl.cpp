/*
 * Draws the card of a usable army slot from the player's records. Refresh finds the commander type
 * standing in the slot and uses it as the key to everything else: formation entry, icons, model
 * and upgrade check. Activation and the four events in REFRESH_EVENTS all lead to this same full
 * redraw. Refresh relies on the pointers OnCreate has resolved; only the two tutorial hints may
 * stay null.
 */
#include "screens/mainmenu/MainPageSlotCtrl.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "core/ClientEventManager.h"
#include "data/FormationManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UIFields.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITexture.h"
#include "presentation/IconManager.h"
#include "progress/StoreUtils.h"
#include "progress/UGCInfos.h"
#include "progress/UserInfos.h"
#include "screens/CMDModelSlot.h"

namespace screens {

using progress::TutorialStep;

void MainPageSlotCtrl::Configure(const nlohmann::json& fields) {
    using platform::uifields::String;
    for (const auto& [key, value] : fields.items()) {
        if (key == "type") continue;
        if (key == "SlotIndex") {
            SlotIndex = platform::uifields::Integer(key, value);
            // Index 0 is valid here, unlike on the locked card, whose range starts at 1.
            if (SlotIndex < 0 || SlotIndex >= progress::UGCInfos::DRAVEL_SLOT_COUNT)
                platform::uifields::Fail(key, "an army slot 0..8");
        } else if (key == "CMDModelRoot") {
            cmdModelRootPath_ = String(key, value);
        } else if (key == "CMDLevel") {
            cmdLevelPath_ = String(key, value);
        } else if (key == "FormationIcon") {
            formationIconPath_ = String(key, value);
        } else if (key == "TroopIcon") {
            troopIconPath_ = String(key, value);
        } else if (key == "UpgradeTipsObj") {
            upgradeTipsPath_ = String(key, value);
        } else if (key == "CMDDetailsTutObj") {
            cmdDetailsTutPath_ = String(key, value);
        } else if (key == "CMDChangeTutObj") {
            cmdChangeTutPath_ = String(key, value);
        } else {
            throw std::runtime_error("MainPageSlotCtrl: unknown field \"" + key + "\"");
        }
    }
}

// Finds a child or throws with the object's name and the path, so callers can take the address of
// the result without a null check.
platform::SceneObject& MainPageSlotCtrl::Child(const std::string& path) const {
    platform::SceneObject* child = Object().FindChild(path);
    if (child == nullptr)
        throw std::runtime_error("MainPageSlotCtrl on " + Object().Name() + ": no child \"" + path + "\"");
    return *child;
}

void MainPageSlotCtrl::OnCreate() {
    cmdModelRoot_ = &Child(cmdModelRootPath_);
    cmdLevel_ = Child(cmdLevelPath_).GetComponent<platform::UILabel>();
    formationIcon_ = Child(formationIconPath_).GetComponent<platform::UITexture>();
    troopIcon_ = Child(troopIconPath_).GetComponent<platform::UITexture>();
    // Child only proves that the objects exist. One without the expected component gives null,
    // which is stopped here because Refresh uses all three pointers unchecked.
    if (cmdLevel_ == nullptr || formationIcon_ == nullptr || troopIcon_ == nullptr)
        throw std::runtime_error("MainPageSlotCtrl on " + Object().Name() +
                                 ": the level needs a label, the icons textures");
    upgradeTipsObj_ = &Child(upgradeTipsPath_);
    // An empty path, the default, means the card has no such hint and its pointer stays null. A
    // path that is given must exist, or Child throws.
    if (!cmdDetailsTutPath_.empty()) cmdDetailsTutObj_ = &Child(cmdDetailsTutPath_);
    if (!cmdChangeTutPath_.empty()) cmdChangeTutObj_ = &Child(cmdChangeTutPath_);
}

void MainPageSlotCtrl::OnEnable() {
    for (core::ClientEvent e : REFRESH_EVENTS)
        core::ClientEventManager::Instance().Register(
            e, core::ClientEventCallback(this, &MainPageSlotCtrl::OnInfosChanged));
    Refresh();
}

void MainPageSlotCtrl::OnDisable() {
    // Walks the same event list and builds the same callback as OnEnable, so each registration is
    // undone. An event added to REFRESH_EVENTS is covered on both sides.
    for (core::ClientEvent e : REFRESH_EVENTS)
        core::ClientEventManager::Instance().Unregister(
            e, core::ClientEventCallback(this, &MainPageSlotCtrl::OnInfosChanged));
}

void MainPageSlotCtrl::OnInfosChanged(core::EventArg) {
    Refresh();
}

void MainPageSlotCtrl::Refresh() {
    progress::UGCInfos& record = progress::UGCInfos::Instance();
    const data::TroopType cmdType = record.Dravel().GetSlotInfosByIndex(SlotIndex);
    if (cmdType == data::TroopType::DEFAULT) return;  // a locked slot: its locked twin shows instead
    const progress::UGCInfos::FormationInfos& entry = record.GetFormationInfosByType(cmdType);

    ShowModel(cmdType);
    const presentation::IconManager& icons = presentation::IconManager::Instance();
    formationIcon_->SetTexture(icons.GetFormationIcon(entry.InitFormationIndex()));
    troopIcon_->SetTexture(icons.GetUnitIconByType(
        data::FormationManager::Instance().GetFormationDataByType(cmdType)->UnitType));

    // The record counts levels from 0 and the label from 1, so index 0 is shown as "1".
    const int32_t levelIndex = entry.ForLevelIndex();
    cmdLevel_->SetText(std::to_string(levelIndex + 1));
    // At the top level the label gets its gradient and the upgrade tip stays off whatever the
    // player owns; the affordability check is then not even called.
    const bool top = levelIndex >= progress::UGCInfos::FormationInfos::MAX_LEVEL_INDEX;
    cmdLevel_->SetGradient(top);
    upgradeTipsObj_->SetActive(!top && progress::StoreUtils::CanAffordUpgrade(cmdType, record));
    if (SlotIndex == 0) RefreshTutorial();
}

// Shows at most one of the two hints. The details hint stays until CMD_DETAILS is finished; the
// change hint then waits for ENTER_BATTLE and goes once CMD_CHANGE is finished. With details done
// but no battle entered, both are off. REFRESH_EVENTS has no tutorial event, so a finished step
// shows only at the next Refresh.
void MainPageSlotCtrl::RefreshTutorial() {
    const progress::UserInfos& user = progress::UserInfos::Instance();
    const auto finished = [&user](TutorialStep step) { return user.GetTutorialStatus(step) != 0; };
    const bool details = !finished(TutorialStep::CMD_DETAILS);
    const bool change =
        !details && !finished(TutorialStep::CMD_CHANGE) && finished(TutorialStep::ENTER_BATTLE);
    if (cmdDetailsTutObj_ != nullptr) cmdDetailsTutObj_->SetActive(details);
    if (cmdChangeTutObj_ != nullptr) cmdChangeTutObj_->SetActive(change);
}

// Hands over the model shown so far, null the first time, and keeps the one returned, so
// CMDModel() may give a different object after a refresh.
void MainPageSlotCtrl::ShowModel(data::TroopType cmdType) {
    cmdModel_ = &ShowCMDModelIn(cmdModel_, cmdType, *cmdModelRoot_);
}

}  // namespace screens
