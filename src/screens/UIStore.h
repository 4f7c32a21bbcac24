#pragma once
// The store window ("UIStore"): the gold offer (watch a rewarded advert for gold), beside it
// the gem offer (its button's click action) and the player's balances. Each time it comes up
// it shows the gold offer and hides the placeholder icon. Opened by StoreUtils::OpenStoreWnd
// through the progress hook; closed through the stack.
//
// Template fields (child paths): "AdsOfferObj", "IconObj", "WatchBtn" (starts the gold advert),
// "CloseBtn" (optional).
#include <string>

#include "screens/UIBehaviour.h"

namespace platform {
class SceneObject;
class UIButton;
}  // namespace platform

namespace screens {

class UIStore : public UIBehaviour {
public:
    static constexpr std::string_view WND_NAME = "UIStore";

    platform::SceneObject* AdsOfferObj() const { return adsOfferObj_; }
    platform::SceneObject* IconObj() const { return iconObj_; }
    platform::UIButton* WatchBtn() const { return watchBtn_; }

protected:
    bool ConfigureField(const std::string& key, const nlohmann::json& value) override;
    void OnInit() override;
    void OnEnable() override;

private:
    std::string adsOfferPath_ = "Panel/AdsOfferObj";
    std::string iconPath_ = "Panel/IconObj";
    std::string watchBtnPath_ = "Panel/AdsOfferObj/WatchBtn";
    std::string closeBtnPath_;
    platform::SceneObject* adsOfferObj_ = nullptr;
    platform::SceneObject* iconObj_ = nullptr;
    platform::UIButton* watchBtn_ = nullptr;
};

}  // namespace screens
