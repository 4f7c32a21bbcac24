/*
 * Binds the start-up window's widgets from template paths and writes progress and failure text
 * into them. OnInit has to run first, since UpdateLoadingProgress needs the bar it looks up.
 */
#include "screens/UIGameLoader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/ui/UIFields.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIProgressBar.h"

namespace screens {

bool UIGameLoader::ConfigureField(const std::string& key, const nlohmann::json& value) {
    if (key == "LoadingProgressBar") {
        barPath_ = platform::uifields::String(key, value);
    } else if (key == "ProgressLbl") {
        progressLblPath_ = platform::uifields::String(key, value);
    } else if (key == "MessageLbl") {
        messageLblPath_ = platform::uifields::String(key, value);
    } else {
        return UIBehaviour::ConfigureField(key, value);
    }
    return true;
}

void UIGameLoader::OnInit() {
    bar_ = &RequireChild<platform::UIProgressBar>(barPath_);
    // An empty path means the template has no such label; a path that is set but finds nothing
    // throws.
    if (!progressLblPath_.empty()) progressLbl_ = &RequireChild<platform::UILabel>(progressLblPath_);
    if (!messageLblPath_.empty()) messageLbl_ = &RequireChild<platform::UILabel>(messageLblPath_);
    UpdateLoadingProgress(bar_->Value());
}

void UIGameLoader::ShowLoadFailure(const std::string& message) {
    if (messageLbl_ == nullptr) return;
    messageLbl_->SetText(message);
    messageLbl_->SetColor(FAILURE_COLOR);
}

void UIGameLoader::UpdateLoadingProgress(float progress) {
    bar_->SetValue(std::clamp(progress, 0.0f, 1.0f));
    // Rounds to the nearest whole percent: 0.426 gives 42.6, plus 0.5 is 43.1, and the floor is
    // 43%.
    if (progressLbl_ != nullptr)
        progressLbl_->SetText(
            fmt::format("{}%", static_cast<int>(std::floor(bar_->Value() * 100.0f + 0.5f))));
}

}  // namespace screens
