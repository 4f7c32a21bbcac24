/*
 * Fills the main window from the progress records and the campaign's level count. ConfigureField
 * collects child paths, OnInit resolves them, and OnEnable draws every part before it starts
 * listening. While the window is up, only the player name and the slot cards follow events;
 * trophies, campaign and tutorial hint stay as drawn until it is enabled again. Drawing the
 * trophies also changes the record, since it runs the task check and saves. Slot cards are only
 * switched on or off here.
 */
#include "screens/mainmenu/UIWarSceneSelect.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "ai/E2WarCampaignManger.h"
#include "core/ClientEventManager.h"
#include "platform/i18n/Localization.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UIFields.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIProgressBar.h"
#include "platform/ui/UISprite.h"
#include "presentation/ColorManager.h"
#include "progress/GameUser.h"
#include "progress/UGCInfos.h"
#include "progress/UserInfos.h"

namespace screens {
namespace {

// Reads a JSON array of child paths. A count of 0 accepts a list of whatever length; otherwise the
// length must match exactly.
std::vector<std::string> Paths(const std::string& key, const nlohmann::json& value, size_t count) {
    if (!value.is_array() || (count != 0 && value.size() != count))
        platform::uifields::Fail(key, count != 0 ? "a list of " + std::to_string(count) + " child paths"
                                                 : "a list of child paths");
    std::vector<std::string> paths;
    for (const auto& item : value) paths.push_back(platform::uifields::String(key, item));
    return paths;
}

}  // namespace

// With 10 levels, index 0 gives 1, index 9 gives 10, and an index of 12 is held at 10. The inner
// max keeps the upper bound at 0 for an empty campaign, because std::clamp needs its low bound not
// to exceed the high one; the result is then 1.
int32_t UIWarSceneSelect::ShownCampaignLevel(int32_t curLevelIndex, int32_t levelCount) {
    return std::clamp(curLevelIndex, 0, std::max(levelCount - 1, 0)) + 1;
}

// Returns true for a field taken here. Other keys go to the base class, whose answer is passed on.
bool UIWarSceneSelect::ConfigureField(const std::string& key, const nlohmann::json& value) {
    using platform::uifields::String;
    if (key == "PlayerNameLbl") {
        playerNamePath_ = String(key, value);
    } else if (key == "TaskGemObj") {
        taskGemPath_ = String(key, value);
    } else if (key == "Trophies") {
        // The template decides how many trophy marks there are, so the list may have any length,
        // even none.
        trophyPaths_ = Paths(key, value, 0);
    } else if (key == "LevelBar") {
        levelBarPath_ = String(key, value);
    } else if (key == "CampaignLevelTrans") {
        campaignLevelPath_ = String(key, value);
    } else if (key == "LevelLbl") {
        levelLblPath_ = String(key, value);
    } else if (key == "LevelWidth") {
        levelWidth_ = platform::uifields::Number(key, value);
    } else if (key == "BtnLevelLbl") {
        btnLevelLblPath_ = String(key, value);
    } else if (key == "SlotItems") {
        slotPaths_ = Paths(key, value, SHOWN_SLOT_COUNT);
    } else if (key == "LockedSlotItems") {
        lockedSlotPaths_ = Paths(key, value, SHOWN_SLOT_COUNT);
    } else if (key == "EnterWarTutObj") {
        enterWarTutPath_ = String(key, value);
    } else {
        return UIBehaviour::ConfigureField(key, value);
    }
    return true;
}

void UIWarSceneSelect::OnInit() {
    playerNameLbl_ = &RequireChild<platform::UILabel>(playerNamePath_);
    taskGemObj_ = &RequireChild(taskGemPath_);
    for (const std::string& path : trophyPaths_) trophies_.push_back(&RequireChild<platform::UISprite>(path));
    levelBar_ = &RequireChild<platform::UIProgressBar>(levelBarPath_);
    campaignLevelTrans_ = &RequireChild(campaignLevelPath_);
    levelLbl_ = &RequireChild<platform::UILabel>(levelLblPath_);
    btnLevelLbl_ = &RequireChild<platform::UILabel>(btnLevelLblPath_);
    // Paths checks the length only when the field is present; a template that leaves a list out
    // arrives here with an empty one. RefreshSlots indexes both lists from 0 to 7 unchecked, so
    // the sizes must be right before it runs.
    if (slotPaths_.size() != SHOWN_SLOT_COUNT || lockedSlotPaths_.size() != SHOWN_SLOT_COUNT)
        throw std::runtime_error(
            "UIWarSceneSelect: the template must name 8 slot items and 8 locked slot items");
    for (const std::string& path : slotPaths_) slotItems_.push_back(&RequireChild(path));
    for (const std::string& path : lockedSlotPaths_) lockedSlotItems_.push_back(&RequireChild(path));
    enterWarTutObj_ = &RequireChild(enterWarTutPath_);
}

void UIWarSceneSelect::OnEnable() {
    RefreshPlayerName();
    RefreshTrophies();
    RefreshCampaign();
    RefreshSlots();
    RefreshTutorial();
    // Registering comes after the drawing, so an event delivered during the task check in
    // RefreshTrophies does not call back into a half-drawn window. RefreshSlots runs after that
    // check and reads the current slots anyway.
    core::ClientEventManager& bus = core::ClientEventManager::Instance();
    bus.Register(core::ClientEvent::CE_PLAYER_NAME_CHANGED,
                 core::ClientEventCallback(this, &UIWarSceneSelect::OnPlayerNameChanged));
    bus.Register(core::ClientEvent::CE_DRAVEL_INFOS_CHANGED,
                 core::ClientEventCallback(this, &UIWarSceneSelect::OnDravelChanged));
}

void UIWarSceneSelect::OnDisable() {
    StopListening();
}

void UIWarSceneSelect::OnDestroy() {
    // Covers a window destroyed without being disabled first, whose callbacks would otherwise keep
    // pointing at it. After a normal OnDisable this is a second removal, so Unregister has to
    // accept a callback that is already gone.
    StopListening();
    UIBehaviour::OnDestroy();
}

void UIWarSceneSelect::StopListening() {
    core::ClientEventManager& bus = core::ClientEventManager::Instance();
    bus.Unregister(core::ClientEvent::CE_PLAYER_NAME_CHANGED,
                   core::ClientEventCallback(this, &UIWarSceneSelect::OnPlayerNameChanged));
    bus.Unregister(core::ClientEvent::CE_DRAVEL_INFOS_CHANGED,
                   core::ClientEventCallback(this, &UIWarSceneSelect::OnDravelChanged));
}

void UIWarSceneSelect::OnPlayerNameChanged(core::EventArg) {
    RefreshPlayerName();
}

void UIWarSceneSelect::OnDravelChanged(core::EventArg) {
    RefreshSlots();
}

void UIWarSceneSelect::RefreshPlayerName() {
    playerNameLbl_->SetText(progress::UserInfos::Instance().PlayerName());
}

void UIWarSceneSelect::RefreshTrophies() {
    progress::UGCInfos& record = progress::UGCInfos::Instance();
    // The task check must come before the reads below, so that the gem marker and trophy count
    // show the state it leaves behind.
    record.TryToFinishCurTask();
    (void)record.Save();  // a failed save is reported by the record and retried at the next one
    taskGemObj_->SetActive(record.GetCurTask() == 1);
    const int32_t trophies = record.GetTrophies();
    // With 2 trophies and 5 marks, marks 0 and 1 get the trophy colour and 2 to 4 the dark one. A
    // count above the number of marks simply lights them all.
    for (size_t k = 0; k < trophies_.size(); ++k)
        trophies_[k]->SetColor(static_cast<int32_t>(k) < trophies
                                   ? presentation::ColorManager::TROPHY_COLOR
                                   : presentation::ColorManager::COMMON_DARK_COLOR);
}

void UIWarSceneSelect::RefreshCampaign() {
    const int32_t levelCount = ai::E2WarCampaignManger::Instance().TotalCampaignsCount();
    if (levelCount <= 0) return;  // the launch refuses an empty campaign; nothing to show before it
    const int32_t shown = ShownCampaignLevel(progress::GameUser::GetCurLevel(), levelCount);
    // Level 5 of 20 gives 0.25, which puts the marker at x = 100 when LevelWidth is 400. Since the
    // shown level starts at 1, the bar is never quite empty, and the last level fills it. The
    // casts avoid an integer division, which would give 0 for every level but the last.
    const float progress = static_cast<float>(shown) / static_cast<float>(levelCount);
    levelBar_->SetValue(progress);
    levelLbl_->SetText(std::to_string(shown));
    // Sets the whole local position, so a y or z offset given to the marker in the template is
    // lost.
    campaignLevelTrans_->GetTransform().SetLocalPosition({progress * levelWidth_, 0.0f, 0.0f});
    btnLevelLbl_->SetText(fmt::format("{0} {1}", platform::Localization::Instance().Get("Level"), shown));
}

void UIWarSceneSelect::RefreshSlots() {
    const progress::UGCInfos::SlotsInfos& slots = progress::UGCInfos::Instance().Dravel();
    for (int32_t k = 0; k < SHOWN_SLOT_COUNT; ++k) {
        // List position 0 stands for army slot 1. Slot 0 has no entry in these lists and is not
        // switched here. Exactly one card of each pair is active.
        const bool usable = slots.IsDravelSlotUnlocked(k + 1);
        lockedSlotItems_[static_cast<size_t>(k)]->SetActive(!usable);
        slotItems_[static_cast<size_t>(k)]->SetActive(usable);
    }
}

// The hint fills the gap between the two on slot 0's card: it shows once CMD_DETAILS is finished
// and goes when ENTER_BATTLE is, which is also when the change hint may appear.
void UIWarSceneSelect::RefreshTutorial() {
    const progress::UserInfos& user = progress::UserInfos::Instance();
    enterWarTutObj_->SetActive(user.GetTutorialStatus(progress::TutorialStep::ENTER_BATTLE) == 0 &&
                               user.GetTutorialStatus(progress::TutorialStep::CMD_DETAILS) != 0);
}

}  // namespace screens
