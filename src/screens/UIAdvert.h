#pragma once
// The full-screen rewarded advert ("UIAdvert"), a topping shown by AdvertWindowView while the
// advert service runs one: the advert's picture, a countdown, a progress line, a skip button
// that works once the service allows it, and a banner in test mode. The advert manager switches
// all UI input off while an advert runs, so the skip button reads this frame's taps from the
// input layer itself instead of waiting for the event system; the window covers the screen, so
// nothing behind it takes a tap either way.
//
// Template fields (child paths): "SkipBtn" (a sprite), "SkipLbl", "CountdownLbl",
// "TestModeObj", "ProgressBar" (optional).
#include <cstdint>
#include <string>

#include "platform/AdvertView.h"
#include "platform/Math.h"
#include "screens/UIBehaviour.h"

namespace platform {
class AdvertService;
class SceneObject;
class UILabel;
class UIProgressBar;
class UISprite;
}  // namespace platform

namespace screens {

class UIAdvert : public UIBehaviour {
public:
    static constexpr std::string_view WND_NAME = "UIAdvert";
    static constexpr platform::Color SKIP_READY_COLOR{0.93f, 0.95f, 0.98f, 1.0f};
    static constexpr platform::Color SKIP_WAIT_COLOR{0.45f, 0.48f, 0.53f, 0.8f};

    // `service` is the one showing the advert: the skip button asks it.
    void Begin(const platform::AdvertShowing& showing, platform::AdvertService& service);
    void SetCountdown(float remainingSeconds, bool canSkip);

    bool CanSkip() const { return canSkip_; }
    platform::UISprite* SkipBtn() const { return skipBtn_; }
    platform::UILabel* CountdownLbl() const { return countdownLbl_; }
    platform::SceneObject* TestModeObj() const { return testModeObj_; }

protected:
    bool ConfigureField(const std::string& key, const nlohmann::json& value) override;
    void OnInit() override;
    void Update() override;

private:
    void RefreshSkip();
    bool HitsSkip(const platform::Vec2& screen) const;

    std::string skipBtnPath_ = "SkipBtn";
    std::string skipLblPath_ = "SkipBtn/SkipLbl";
    std::string countdownLblPath_ = "CountdownLbl";
    std::string testModePath_ = "TestModeObj";
    std::string progressBarPath_;
    platform::UISprite* skipBtn_ = nullptr;
    platform::UILabel* skipLbl_ = nullptr;
    platform::UILabel* countdownLbl_ = nullptr;
    platform::SceneObject* testModeObj_ = nullptr;
    platform::UIProgressBar* progressBar_ = nullptr;
    platform::AdvertService* service_ = nullptr;
    float durationSeconds_ = 0.0f;
    int32_t shownSeconds_ = -1;
    bool canSkip_ = false;
    bool pressed_ = false;
    int64_t pressedTouch_ = 0;
};

}  // namespace screens
