/*
 * Sets up, fills and answers the yes/no dialog. Template fields give the child paths, OnInit turns
 * them into widget pointers and hooks up the buttons, and SetContent and SetHandlers only store
 * what the caller passes. The stored texts reach the labels in OnEnable, so SetContent has to come
 * before the dialog is shown. A click or Esc ends in Press, which runs the chosen handler and
 * closes the dialog through UIManager.
 */
#include "screens/UIConfirmation.h"

#include <nlohmann/json.hpp>

#include "platform/scene/SceneManager.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIFields.h"
#include "platform/ui/UILabel.h"

namespace screens {

bool UIConfirmation::ConfigureField(const std::string& key, const nlohmann::json& value) {
    using platform::uifields::String;
    if (key == "OKBtn") {
        okBtnPath_ = String(key, value);
    } else if (key == "CancelBtn") {
        cancelBtnPath_ = String(key, value);
    } else if (key == "OKBtnLbl") {
        okBtnLblPath_ = String(key, value);
    } else if (key == "CancelBtnLbl") {
        cancelBtnLblPath_ = String(key, value);
    } else if (key == "ConfirmationInfosLbl") {
        infosLblPath_ = String(key, value);
    } else {
        return UIBehaviour::ConfigureField(key, value);
    }
    return true;
}

// RequireChild throws on a missing child or component, so once this has returned the other methods
// can use the five pointers directly.
void UIConfirmation::OnInit() {
    okBtn_ = &RequireChild<platform::UIButton>(okBtnPath_);
    cancelBtn_ = &RequireChild<platform::UIButton>(cancelBtnPath_);
    okBtnLbl_ = &RequireChild<platform::UILabel>(okBtnLblPath_);
    cancelBtnLbl_ = &RequireChild<platform::UILabel>(cancelBtnLblPath_);
    infosLbl_ = &RequireChild<platform::UILabel>(infosLblPath_);
    okBtn_->AddOnClick([this] { OnOKBtnClick(); });
    cancelBtn_->AddOnClick([this] { OnCancelBtnClick(); });
}

void UIConfirmation::SetContent(std::string_view infos, std::string_view ok, std::string_view cancel) {
    confirmationInfos = std::string(infos);
    okBtnText = std::string(ok);
    cancelBtnText = std::string(cancel);
}

void UIConfirmation::SetHandlers(ConfirmActionHandler onConfirm, ConfirmActionHandler onCancel) {
    confirmActionHandler = std::move(onConfirm);
    cancelActionHandler = std::move(onCancel);
}

void UIConfirmation::OnEnable() {
    // Keys, so the texts follow a change of language while the dialog is up.
    if (confirmationInfos.empty())
        infosLbl_->SetText("");
    else
        infosLbl_->SetKey(confirmationInfos);
    okBtnLbl_->SetKey(okBtnText.empty() ? std::string("OK") : okBtnText);
    platform::SceneObject& ok = okBtn_->Object();
    platform::SceneObject& cancel = cancelBtn_->Object();
    if (cancelBtnText.empty()) {
        cancelBtn_->SetIsEnabled(false);
        cancel.SetActive(false);
        // Centred: x goes from 126 to 0 while y stays at -186. Both branches place the OK button,
        // since the same dialog can be enabled again with other texts.
        ok.GetTransform().SetLocalPosition(OK_BTN_POS_SINGLE_BTN);
    } else {
        ok.GetTransform().SetLocalPosition(OK_BTN_POS_TWO_BTNS);
        cancel.SetActive(true);
        cancelBtnLbl_->SetKey(cancelBtnText);
        cancelBtn_->SetIsEnabled(true);
    }
}

void UIConfirmation::OnDisable() {
    confirmActionHandler = nullptr;
    cancelActionHandler = nullptr;
}

void UIConfirmation::OnDestroy() {
    confirmActionHandler = nullptr;
    cancelActionHandler = nullptr;
    UIBehaviour::OnDestroy();
}

void UIConfirmation::OnOKBtnClick() {
    Press(&UIConfirmation::confirmActionHandler);
}

void UIConfirmation::OnCancelBtnClick() {
    Press(&UIConfirmation::cancelActionHandler);
}

void UIConfirmation::OnEscape() {
    if (cancelBtnText.empty())
        OnOKBtnClick();
    else
        OnCancelBtnClick();
}

void UIConfirmation::Press(ConfirmActionHandler UIConfirmation::*which) {
    // The handler is moved to a local because hiding or destroying the dialog while it runs resets
    // the member, which would destroy the function in mid-call.
    ConfirmActionHandler handler = std::move(this->*which);
    // A moved-from std::function has no specified content, so it is emptied by hand and a second
    // press finds nothing to call.
    this->*which = nullptr;
    // The handler may destroy this dialog (a scene change clears the windows): afterwards only
    // the scene and the object's id are trusted.
    platform::SceneManager& scene = Scene();
    const platform::ObjectId id = Object().Id();
    if (handler) handler();
    platform::SceneObject* still = scene.Find(id);
    if (still == nullptr || still->IsDestroyed()) return;
    // DestroyWindow acts only on a window in the ordinary stack, and shows the one below if the
    // dialog was on top.
    if (UIManager* manager = UIManager::Instance())
        manager->DestroyWindow(still->GetComponent<UIConfirmation>());
}

}  // namespace screens
