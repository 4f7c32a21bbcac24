#pragma once
// The start-up progress window ("UIGameLoader"): a bar the launch advances once per start-up
// step, and a percentage beside it when the template has one. Pushed on the window stack by the
// launch in its first step and left to the next scene.
//
// Template fields: "LoadingProgressBar" (child path of the bar, default
// "Panel/LoadingProgressBar"), "ProgressLbl" (optional child path of the percentage label).
#include <string>

#include "screens/UIBehaviour.h"

namespace platform {
class UILabel;
class UIProgressBar;
}  // namespace platform

namespace screens {

class UIGameLoader : public UIBehaviour {
public:
    static constexpr std::string_view WND_NAME = "UIGameLoader";

    // Clamped to 0..1.
    void UpdateLoadingProgress(float progress);
    platform::UIProgressBar* LoadingProgressBar() const { return bar_; }

protected:
    bool ConfigureField(const std::string& key, const nlohmann::json& value) override;
    void OnInit() override;

private:
    std::string barPath_ = "Panel/LoadingProgressBar";
    std::string progressLblPath_;
    platform::UIProgressBar* bar_ = nullptr;
    platform::UILabel* progressLbl_ = nullptr;
};

}  // namespace screens
