#pragma once
// The start-up progress window ("UIGameLoader"): a bar the launch advances once per start-up
// step, and a percentage beside it when the template has one. Pushed on the window stack by the
// launch in its first step and left to the next scene.
//
// When a step fails, the window shows the reason in place of its loading text, in red.
//
// Template fields: "LoadingProgressBar" (child path of the bar, default
// "Panel/LoadingProgressBar"), "ProgressLbl" (optional child path of the percentage label),
// "MessageLbl" (optional child path of the label that shows a failure).
#include <string>

#include "platform/Math.h"
#include "screens/UIBehaviour.h"

namespace platform {
class UILabel;
class UIProgressBar;
}  // namespace platform

namespace screens {

class UIGameLoader : public UIBehaviour {
public:
    static constexpr std::string_view WND_NAME = "UIGameLoader";
    static constexpr platform::Color FAILURE_COLOR{1.0f, 0.42f, 0.36f, 1.0f};

    // Clamped to 0..1.
    void UpdateLoadingProgress(float progress);
    // `message` as given (not a localisation key): it names a file.
    void ShowLoadFailure(const std::string& message);
    platform::UIProgressBar* LoadingProgressBar() const { return bar_; }
    platform::UILabel* MessageLbl() const { return messageLbl_; }

protected:
    bool ConfigureField(const std::string& key, const nlohmann::json& value) override;
    void OnInit() override;

private:
    std::string barPath_ = "Panel/LoadingProgressBar";
    std::string progressLblPath_;
    std::string messageLblPath_;
    platform::UIProgressBar* bar_ = nullptr;
    platform::UILabel* progressLbl_ = nullptr;
    platform::UILabel* messageLbl_ = nullptr;
};

}  // namespace screens
