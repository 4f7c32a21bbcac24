/*
 * Holds a description and a callback and runs the callback from Update after a short delay.
 * SetLoading has to come before the window is shown, because OnEnable is what copies the
 * description to the label.
 */
#include "screens/UILoading.h"

#include <nlohmann/json.hpp>

#include "platform/runtime/Time.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIFields.h"
#include "platform/ui/UILabel.h"
#include "screens/UIManager.h"

namespace screens {

bool UILoading::ConfigureField(const std::string& key, const nlohmann::json& value) {
    if (key != "DescLbl") return UIBehaviour::ConfigureField(key, value);
    descLblPath_ = platform::uifields::String(key, value);
    return true;
}

void UILoading::OnInit() {
    descLbl_ = &RequireChild<platform::UILabel>(descLblPath_);
}

void UILoading::SetLoading(std::string_view newDesc, LoadingCallback callback) {
    desc = std::string(newDesc);
    displayCallback = std::move(callback);
    duration = 0.0f;
    isLoading = true;
}

void UILoading::OnEnable() {
    // Toppings are on another stack, so this window is not closed by its own call.
    if (UIManager* manager = UIManager::Instance()) manager->ClearAllUIWindows();
    descLbl_->SetKey(desc.empty() ? std::string(DEFAULT_DESC) : desc);
}

void UILoading::Update() {
    UIBehaviour::Update();
    if (!isLoading) return;
    // Tested before the frame is added: with frames of 0.1 s the count reads 0.1, 0.2 and 0.3
    // after three updates, and the fourth runs the callback.
    if (duration > DISPLAY_DELAY) {
        isLoading = false;
        // The callback may take this window away at once (Revert); nothing here is touched after.
        LoadingCallback callback = std::move(displayCallback);
        displayCallback = nullptr;
        if (callback) callback();
    } else {
        duration += platform::Time::DeltaTime();
    }
}

void UILoading::OnDestroy() {
    if (LoadingController::uiLoading == this) {
        // Destroyed without Revert (the UI root went away): input must not stay switched off.
        LoadingController::uiLoading = nullptr;
        platform::UIEventSystem::Instance().SetIgnoreAllInput(false);
    }
    UIBehaviour::OnDestroy();
}

}  // namespace screens
