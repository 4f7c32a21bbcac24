/*
 * Runs the store window: a button that starts a rewarded advert and an optional close button.
 * OnInit looks the widgets up from their template paths and hooks the clicks, and OnEnable resets
 * what is visible.
 */
#include "screens/UIStore.h"

#include <nlohmann/json.hpp>

#include "platform/ui/UIButton.h"
#include "platform/ui/UIFields.h"
#include "progress/AdsManager.h"
#include "screens/UIManager.h"

namespace screens {

bool UIStore::ConfigureField(const std::string& key, const nlohmann::json& value) {
    using platform::uifields::String;
    if (key == "AdsOfferObj") {
        adsOfferPath_ = String(key, value);
    } else if (key == "IconObj") {
        iconPath_ = String(key, value);
    } else if (key == "WatchBtn") {
        watchBtnPath_ = String(key, value);
    } else if (key == "CloseBtn") {
        closeBtnPath_ = String(key, value);
    } else {
        return UIBehaviour::ConfigureField(key, value);
    }
    return true;
}

void UIStore::OnInit() {
    adsOfferObj_ = &RequireChild(adsOfferPath_);
    iconObj_ = &RequireChild(iconPath_);
    watchBtn_ = &RequireChild<platform::UIButton>(watchBtnPath_);
    watchBtn_->AddOnClick(
        [] { progress::AdsManager::Instance().ShowRewardedAds(progress::AdsManager::GOLD_PLACEMENT_ID); });
    // An empty path means the template has no close button.
    if (!closeBtnPath_.empty()) {
        // The button dies with the window, and it runs its callbacks from a copy.
        RequireChild<platform::UIButton>(closeBtnPath_).AddOnClick([this] {
            // Closing goes through the stack so that the window below is shown again.
            if (UIManager* manager = UIManager::Instance()) manager->DestroyWindow(this);
        });
    }
}

// Set on every enabling, so the offer is visible and the icon hidden whatever was changed while
// the window was last up.
void UIStore::OnEnable() {
    adsOfferObj_->SetActive(true);
    iconObj_->SetActive(false);
}

}  // namespace screens
