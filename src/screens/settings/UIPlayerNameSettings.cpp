#include "screens/settings/UIPlayerNameSettings.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "data/EnumNames.h"
#include "data/WarBaseManager.h"
#include "platform/Log.h"
#include "platform/i18n/Localization.h"
#include "platform/text/Utf8.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIFields.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/UILabel.h"
#include "progress/UGCInfos.h"
#include "progress/UserInfos.h"
#include "screens/UIManager.h"

namespace screens {
namespace {

void LogFailedSave(const platform::Status& saved) {
    // The record stays dirty, so the next save writes the new name.
    if (!saved) platform::Log(platform::LogCategory::Save, "saving the new name failed: {}", saved.Message());
}

}  // namespace

bool UIPlayerNameSettings::ConfigureField(const std::string& key, const nlohmann::json& value) {
    using platform::uifields::String;
    if (key == "NameInput")
        nameInputPath_ = String(key, value);
    else if (key == "ConfirmBtn")
        confirmBtnPath_ = String(key, value);
    else if (key == "TitleLbl")
        titleLblPath_ = String(key, value);
    else
        return UIBehaviour::ConfigureField(key, value);
    return true;
}

void UIPlayerNameSettings::OnInit() {
    nameInput_ = &RequireChild<platform::UIInput>(nameInputPath_);
    confirmBtn_ = &RequireChild<platform::UIButton>(confirmBtnPath_);
    titleLbl_ = &RequireChild<platform::UILabel>(titleLblPath_);
    // Both die with the window; a submit or a click may destroy it, and nothing runs after.
    confirmBtn_->AddOnClick([this] { OnConfirm(); });
    nameInput_->AddOnSubmit([this](const std::string&) { OnConfirm(); });
    SetupTargetStr(targetStr);
}

void UIPlayerNameSettings::SetupTargetStr(std::string_view target) {
    data::TroopType cmdType = data::TroopType::DEFAULT;
    if (target != PLAYER_NAME_TARGET) {
        const auto parsed = data::EnumFromName<data::TroopType>(target);
        if (!parsed || !data::IsCommanderKind(*parsed))
            throw std::invalid_argument("name window: \"" + std::string(target) +
                                        "\" is neither \"PlayName\" nor a commander type");
        cmdType = *parsed;
    }
    targetStr = std::string(target);
    cmdType_ = cmdType;
    if (nameInput_ == nullptr) return;  // before Init: OnInit fills the field

    // The field starts with the name as it stands.
    platform::Localization& texts = platform::Localization::Instance();
    if (IsPlayerTarget()) {
        titleLbl_->SetKey(std::string(PLAYER_TITLE_KEY));
        nameInput_->SetPlaceholder("");
        nameInput_->SetValue(progress::UserInfos::Instance().PlayerName());
        return;
    }
    titleLbl_->SetKey(std::string(COMMANDER_TITLE_KEY));
    const data::WarBaseData* cmdData = data::WarBaseManager::Instance().GetWarBaseDataByType(cmdType_);
    nameInput_->SetPlaceholder(cmdData != nullptr ? texts.Get(cmdData->Name) : std::string(target));
    const progress::UGCInfos::FormationInfos* entry =
        progress::UGCInfos::Instance().FindFormationInfos(cmdType_);
    nameInput_->SetValue(entry != nullptr ? entry->Alias() : std::string());
}

void UIPlayerNameSettings::OnEnable() {
    // Ready to type (and the system's input method on) as soon as the window is up; the field
    // hears of its selection only once it is active itself, after this window.
    selectField_ = true;
}

void UIPlayerNameSettings::Update() {
    UIBehaviour::Update();
    if (!selectField_) return;
    selectField_ = false;
    nameInput_->Select(true);
}

bool UIPlayerNameSettings::TryToResetName(std::string_view curName) {
    if (platform::Utf8Length(curName) > static_cast<size_t>(PLAYER_NAME_CHARACTER_LIMIT)) {
        if (UIManager* manager = UIManager::Instance())
            manager->ShowWarning(fmt::format("{0} {1}",
                                             platform::Localization::Instance().Get(CHARACTER_LIMIT_KEY),
                                             PLAYER_NAME_CHARACTER_LIMIT));
        return false;
    }
    if (IsPlayerTarget()) {
        progress::UserInfos& user = progress::UserInfos::Instance();
        user.SetPlayerName(curName);
        LogFailedSave(user.Save());
    } else {
        progress::UGCInfos& record = progress::UGCInfos::Instance();
        record.GetFormationInfosByType(cmdType_).SetAlias(curName);
        LogFailedSave(record.Save());
    }
    return true;
}

void UIPlayerNameSettings::OnConfirm() {
    // Blanks at the ends are slips of the keyboard, and a name of blanks is no name.
    const std::string text = platform::TrimSpaces(nameInput_->Value());
    if (text.empty() || !TryToResetName(text)) {
        // Back in the field (a tap on confirm or Enter left it) to type or shorten the name.
        nameInput_->Select(true);
        return;
    }
    if (UIManager* manager = UIManager::Instance()) manager->DestroyWindow(this);
}

}  // namespace screens
