#pragma once
// The yes/no dialog ("UIConfirmation"): an info text, an OK button and a cancel button whose
// texts are localisation keys. Made and pushed by UIManager::ShowConfirmationWnd. A press calls
// its handler once, moved out of the dialog first (so a handler may open another dialog or
// clear the windows), then closes the dialog through the window stack if it is still there.
// Handlers are dropped when the dialog is deactivated or destroyed.
//
// Template fields (child paths): "OKBtn", "CancelBtn", "OKBtnLbl", "CancelBtnLbl",
// "ConfirmationInfosLbl"; defaults are the names themselves under "Panel/".
#include <string>
#include <string_view>

#include "platform/Math.h"
#include "screens/UIBehaviour.h"
#include "screens/UIManager.h"

namespace platform {
class UIButton;
class UILabel;
}  // namespace platform

namespace screens {

class UIConfirmation : public UIBehaviour {
public:
    static constexpr std::string_view WND_NAME = "UIConfirmation";
    static constexpr platform::Vec3 OK_BTN_POS_SINGLE_BTN{0.0f, -186.0f, 0.0f};
    static constexpr platform::Vec3 OK_BTN_POS_TWO_BTNS{126.0f, -186.0f, 0.0f};

    void SetContent(std::string_view confirmationInfos, std::string_view okBtnText,
                    std::string_view cancelBtnText);
    void SetHandlers(ConfirmActionHandler onConfirm, ConfirmActionHandler onCancel);
    bool HasHandlers() const { return confirmActionHandler || cancelActionHandler; }

    void OnOKBtnClick();
    void OnCancelBtnClick();
    // The cancel button's answer, or the OK button's when the dialog has only that one.
    void OnEscape() override;

    platform::UIButton* OKBtn() const { return okBtn_; }
    platform::UIButton* CancelBtn() const { return cancelBtn_; }
    platform::UILabel* OKBtnLbl() const { return okBtnLbl_; }
    platform::UILabel* CancelBtnLbl() const { return cancelBtnLbl_; }
    platform::UILabel* ConfirmationInfosLbl() const { return infosLbl_; }

protected:
    bool ConfigureField(const std::string& key, const nlohmann::json& value) override;
    void OnInit() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Press(ConfirmActionHandler UIConfirmation::*handler);

    std::string okBtnPath_ = "Panel/OKBtn";
    std::string cancelBtnPath_ = "Panel/CancelBtn";
    std::string okBtnLblPath_ = "Panel/OKBtn/OKBtnLbl";
    std::string cancelBtnLblPath_ = "Panel/CancelBtn/CancelBtnLbl";
    std::string infosLblPath_ = "Panel/ConfirmationInfosLbl";

    platform::UIButton* okBtn_ = nullptr;
    platform::UIButton* cancelBtn_ = nullptr;
    platform::UILabel* okBtnLbl_ = nullptr;
    platform::UILabel* cancelBtnLbl_ = nullptr;
    platform::UILabel* infosLbl_ = nullptr;

    ConfirmActionHandler confirmActionHandler;
    ConfirmActionHandler cancelActionHandler;
    std::string confirmationInfos;
    std::string okBtnText;
    std::string cancelBtnText;
};

}  // namespace screens
