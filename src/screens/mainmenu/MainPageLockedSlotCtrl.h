#pragma once
// One army slot on the main window that is not usable yet: the next slot to recruit shows the
// recruit button with its gold price, every later one a lock. Refreshed each time it becomes
// active and while active on every change of the army slots. Reads the progress record only;
// the button's click action does the recruiting.
//
// Template fields: "SlotIndex": 1..8, child paths "LockedObj", "UnlockBtnObj", "PriceLbl".
#include <cstdint>
#include <string>

#include "core/EventArg.h"
#include "platform/scene/Component.h"

namespace platform {
class SceneObject;
class UILabel;
}  // namespace platform

namespace screens {

class MainPageLockedSlotCtrl : public platform::Component {
public:
    int32_t SlotIndex = 1;

    platform::SceneObject* LockedObj() const { return lockedObj_; }
    platform::SceneObject* UnlockBtnObj() const { return unlockBtnObj_; }
    platform::UILabel* PriceLbl() const { return priceLbl_; }

    void Refresh();

protected:
    void Configure(const nlohmann::json& fields) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnDravelChanged(core::EventArg arg);

    std::string lockedPath_ = "LockedObj";
    std::string unlockBtnPath_ = "UnlockBtnObj";
    std::string priceLblPath_ = "UnlockBtnObj/PriceLbl";
    platform::SceneObject* lockedObj_ = nullptr;
    platform::SceneObject* unlockBtnObj_ = nullptr;
    platform::UILabel* priceLbl_ = nullptr;
};

}  // namespace screens
