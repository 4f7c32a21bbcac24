#pragma once
// The name window ("UIPlayerNameSettings"): renames the player or one commander. The opener
// names the target before showing it (SetupTargetStr): "PlayName" for the player (the main
// menu's name plate passes it as its click parameter) or a commander's type name
// ("CMD_ARCHER_1", from the commander details). The field starts with the current name (a
// commander without an alias shows its own name as the placeholder) and takes typed and
// IME-composed text; Confirm, or Enter in the field, renames and closes. The text is taken
// without the white space at its ends; an empty or blank text does nothing; a name longer
// than PLAYER_NAME_CHARACTER_LIMIT characters (code points, whatever the script) is refused
// with a warning and the window stays. The record is saved at once.
//
// Template fields (child paths): "NameInput" (a text input), "ConfirmBtn", "TitleLbl".
#include <cstdint>
#include <string>
#include <string_view>

#include "data/TroopType.h"
#include "screens/UIBehaviour.h"
#include "screens/WindowInputs.h"

namespace platform {
class UIButton;
class UIInput;
class UILabel;
}  // namespace platform

namespace screens {

class UIPlayerNameSettings : public UIBehaviour, public IParasWindow {
public:
    static constexpr std::string_view WND_NAME = "UIPlayerNameSettings";
    static constexpr std::string_view PLAYER_NAME_TARGET = "PlayName";
    static constexpr int32_t PLAYER_NAME_CHARACTER_LIMIT = 20;
    static constexpr std::string_view CHARACTER_LIMIT_KEY = "Character Limit:";
    static constexpr std::string_view PLAYER_TITLE_KEY = "Player name";
    static constexpr std::string_view COMMANDER_TITLE_KEY = "Commander name";

    // "PlayName" or a commander's type name; anything else throws std::invalid_argument (the
    // openers pass only those).
    void SetupTargetStr(std::string_view targetStr);
    void SetParas(std::string_view paras) override { SetupTargetStr(paras); }
    const std::string& TargetStr() const { return targetStr; }

    // Renames the target and saves its record; false (with the warning) when the name is
    // too long. The setters ignore an unchanged name, so the current name "succeeds" too.
    bool TryToResetName(std::string_view curName);
    // What the confirm button does with the field's text.
    void OnConfirm();

    platform::UIInput* NameInput() const { return nameInput_; }
    platform::UIButton* ConfirmBtn() const { return confirmBtn_; }
    platform::UILabel* TitleLbl() const { return titleLbl_; }

protected:
    bool ConfigureField(const std::string& key, const nlohmann::json& value) override;
    void OnInit() override;
    void OnEnable() override;
    void Update() override;

private:
    bool IsPlayerTarget() const { return targetStr == PLAYER_NAME_TARGET; }

    std::string nameInputPath_ = "Panel/NameInput";
    std::string confirmBtnPath_ = "Panel/ConfirmBtn";
    std::string titleLblPath_ = "Panel/Header/TitleLbl";
    platform::UIInput* nameInput_ = nullptr;
    platform::UIButton* confirmBtn_ = nullptr;
    platform::UILabel* titleLbl_ = nullptr;

    std::string targetStr{PLAYER_NAME_TARGET};
    data::TroopType cmdType_ = data::TroopType::DEFAULT;
    bool selectField_ = false;
};

}  // namespace screens
