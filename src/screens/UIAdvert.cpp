/*
 * Shows the state of a running advert and passes skip taps back to the service. Begin must come
 * first: it stores the service and the duration and resets the button, after which SetCountdown
 * brings in the remaining time and whether skipping is allowed. Update reads the raw gestures,
 * keeps track of the touch that pressed the button and asks the service to skip on a click. The
 * colours of the button follow from canSkip_ and pressed_ through RefreshSkip, which has to be
 * called after either changes.
 */
#include "screens/UIAdvert.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/AdvertService.h"
#include "platform/i18n/Localization.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIFields.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIProgressBar.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"

namespace screens {

bool UIAdvert::ConfigureField(const std::string& key, const nlohmann::json& value) {
    using platform::uifields::String;
    if (key == "SkipBtn") {
        skipBtnPath_ = String(key, value);
    } else if (key == "SkipLbl") {
        skipLblPath_ = String(key, value);
    } else if (key == "CountdownLbl") {
        countdownLblPath_ = String(key, value);
    } else if (key == "TestModeObj") {
        testModePath_ = String(key, value);
    } else if (key == "ProgressBar") {
        progressBarPath_ = String(key, value);
    } else {
        // Other keys go to the base class, whose false makes Configure reject the template.
        return UIBehaviour::ConfigureField(key, value);
    }
    return true;
}

void UIAdvert::OnInit() {
    skipBtn_ = &RequireChild<platform::UISprite>(skipBtnPath_);
    skipLbl_ = &RequireChild<platform::UILabel>(skipLblPath_);
    countdownLbl_ = &RequireChild<platform::UILabel>(countdownLblPath_);
    testModeObj_ = &RequireChild(testModePath_);
    // An empty path means the template has no progress bar, and progressBar_ then stays null; a
    // path that is given must lead to one.
    if (!progressBarPath_.empty()) progressBar_ = &RequireChild<platform::UIProgressBar>(progressBarPath_);
    // Nothing behind the skip button hears its taps.
    skipBtn_->SetRaycastTarget(true);
}

void UIAdvert::Begin(const platform::AdvertShowing& showing, platform::AdvertService& service) {
    service_ = &service;
    durationSeconds_ = showing.durationSeconds;
    testModeObj_->SetActive(showing.testMode);
    skipLbl_->SetKey("Skip");
    canSkip_ = showing.skippableAfterSeconds <= 0.0f;
    pressed_ = false;
    // No countdown shows -1 seconds, so the SetCountdown call below writes the text even if the
    // window was used before.
    shownSeconds_ = -1;
    // Needed here because the SetCountdown call below passes canSkip_ itself, sees no change and
    // so would not refresh the button.
    RefreshSkip();
    SetCountdown(showing.durationSeconds, canSkip_);
}

void UIAdvert::SetCountdown(float remainingSeconds, bool canSkip) {
    // Rounded up, so 4.2 seconds left reads 5 and 0 appears only when the time has run out. The
    // text is rebuilt only when this whole number changes, not on every call.
    const auto seconds = static_cast<int32_t>(std::ceil(std::max(remainingSeconds, 0.0f)));
    if (seconds != shownSeconds_) {
        shownSeconds_ = seconds;
        countdownLbl_->SetText(platform::Localization::Instance().Format("Reward in {0}", seconds));
    }
    // The bar fills as time passes: 12 of 30 seconds left gives 0.6. A duration of zero would
    // divide by zero, so the bar is then left alone.
    if (progressBar_ != nullptr && durationSeconds_ > 0.0f)
        progressBar_->SetValue(1.0f - remainingSeconds / durationSeconds_);
    if (canSkip != canSkip_) {
        canSkip_ = canSkip;
        RefreshSkip();
    }
}

void UIAdvert::RefreshSkip() {
    platform::Color color = canSkip_ ? SKIP_READY_COLOR : SKIP_WAIT_COLOR;
    // Darkens the button to 70 percent while it is held, leaving alpha as it is; while waiting, a
    // press does not show.
    if (pressed_ && canSkip_) color = {color.r * 0.7f, color.g * 0.7f, color.b * 0.7f, color.a};
    skipBtn_->SetColor(color);
    skipLbl_->SetAlpha(canSkip_ ? 1.0f : 0.55f);
}

bool UIAdvert::HitsSkip(const platform::Vec2& screen) const {
    // The hit test needs the camera that draws the UI. Without a root or camera the answer is no
    // hit, and so it is while the button is inactive.
    const platform::UIRoot* root = platform::UIRoot::Of(Object());
    const platform::Camera* camera = root != nullptr ? root->UICamera() : nullptr;
    return camera != nullptr && skipBtn_->Object().ActiveInHierarchy() &&
           skipBtn_->HitByScreenPoint(*camera, screen);
}

void UIAdvert::Update() {
    UIBehaviour::Update();
    // This frame's gestures, whatever the ignore-all switch says.
    for (const platform::Gesture& gesture : platform::Input::Instance().State().Gestures()) {
        switch (gesture.type) {
            case platform::GestureType::Press:
                // The first touch on the button holds it; a second finger is ignored until that
                // one lifts.
                if (!pressed_ && HitsSkip(gesture.position)) {
                    pressed_ = true;
                    pressedTouch_ = gesture.touchId;
                    RefreshSkip();
                }
                break;
            case platform::GestureType::Release:
                // Only the touch that pressed the button frees it, wherever it is lifted.
                if (pressed_ && gesture.touchId == pressedTouch_) {
                    pressed_ = false;
                    RefreshSkip();
                }
                break;
            // The service is asked only when skipping is allowed and the tap is on the button. It
            // may still refuse, and then the loop goes on with the remaining gestures.
            case platform::GestureType::Click:
                // Skipping closes this window at once: nothing of it is touched afterwards.
                if (canSkip_ && HitsSkip(gesture.position) && service_ != nullptr && service_->RequestSkip())
                    return;
                break;
            default:
                break;
        }
    }
}

}  // namespace screens
