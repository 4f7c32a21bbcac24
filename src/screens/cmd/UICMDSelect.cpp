/*
 * Lets the player put a commander into the army slot held in the static CUR_SLOT_INDEX. The slot
 * must be set before a choice arrives. OnEnable shows the hint if its step is open, resets the
 * pager and starts listening; OnSelectCMD takes the event's commander, writes the records and
 * closes the window.
 */
#include "screens/cmd/UICMDSelect.h"

#include <nlohmann/json.hpp>

#include "core/ClientEventManager.h"
#include "platform/ui/UIFields.h"
#include "progress/UGCInfos.h"
#include "progress/UserInfos.h"
#include "screens/BookContainerCtrl.h"
#include "screens/UIManager.h"

namespace screens {

bool UICMDSelect::ConfigureField(const std::string& key, const nlohmann::json& value) {
    if (key == "CMDSelectTutObj")
        tutPath_ = platform::uifields::String(key, value);
    else if (key == "Candidates")
        candidatesPath_ = platform::uifields::String(key, value);
    else
        return UIBehaviour::ConfigureField(key, value);
    return true;
}

void UICMDSelect::OnInit() {
    tutObj_ = &RequireChild(tutPath_);
    candidates_ = &RequireChild<BookContainerCtrl>(candidatesPath_);
    candidates_->AcceptCurChildren();
}

void UICMDSelect::OnEnable() {
    const progress::UserInfos& user = progress::UserInfos::Instance();
    tutObj_->SetActive(user.GetTutorialStatus(progress::TutorialStep::CMD_CHANGE) == 0);
    candidates_->ResetCurPage();
    core::ClientEventManager::Instance().Register(core::ClientEvent::CE_PLAYER_SELECT_CMD_FOR_SLOT,
                                                  core::ClientEventCallback(this, &UICMDSelect::OnSelectCMD));
}

void UICMDSelect::OnDisable() {
    StopListening();
}

// Stops listening before the base class tears down, so no later choice reaches a destroyed window.
void UICMDSelect::OnDestroy() {
    StopListening();
    UIBehaviour::OnDestroy();
}

void UICMDSelect::StopListening() {
    core::ClientEventManager::Instance().Unregister(
        core::ClientEvent::CE_PLAYER_SELECT_CMD_FOR_SLOT,
        core::ClientEventCallback(this, &UICMDSelect::OnSelectCMD));
}

void UICMDSelect::OnSelectCMD(core::EventArg arg) {
    progress::UserInfos& user = progress::UserInfos::Instance();
    user.FinishTutorial(progress::TutorialStep::CMD_CHANGE);
    (void)user.Save();  // a failed save is reported by the record and retried at the next one
    progress::UGCInfos& record = progress::UGCInfos::Instance();
    record.Dravel().UpdateSlotInfos(CUR_SLOT_INDEX, arg.Enum<data::TroopType>());
    (void)record.Save();
    // Closing comes last because it destroys this window; no member may be touched after it.
    if (UIManager* manager = UIManager::Instance()) manager->DestroyWindow(this);
}

}  // namespace screens
