#pragma once
// The loading screen ("UILoading"), a topping: when it comes up it closes every ordinary window
// and shows its description (or "LOADING ..."); once more than 0.25 seconds of frame time have
// passed it runs its callback, once. Made, fed and destroyed by LoadingController only.
//
// Template fields: "DescLbl" (child path of the description label, default "DescLbl").
#include <string>
#include <string_view>

#include "screens/LoadingController.h"
#include "screens/UIBehaviour.h"

namespace platform {
class UILabel;
}

namespace screens {

class UILoading : public UIBehaviour {
public:
    static constexpr std::string_view WND_NAME = "UILoading";
    static constexpr std::string_view DEFAULT_DESC = "LOADING ...";
    static constexpr float DISPLAY_DELAY = 0.25f;

    // The description key and the callback; restarts the delay.
    void SetLoading(std::string_view desc, LoadingCallback callback);
    bool IsLoading() const { return isLoading; }
    float Duration() const { return duration; }
    platform::UILabel* DescLbl() const { return descLbl_; }

protected:
    bool ConfigureField(const std::string& key, const nlohmann::json& value) override;
    void OnInit() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::string descLblPath_ = "DescLbl";
    platform::UILabel* descLbl_ = nullptr;
    std::string desc;
    LoadingCallback displayCallback;
    float duration = 0.0f;
    bool isLoading = false;
};

}  // namespace screens
