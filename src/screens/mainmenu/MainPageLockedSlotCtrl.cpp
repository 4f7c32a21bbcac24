/*
 * Shows an army slot that is not usable yet as either a lock or a recruit button, by comparing its
 * index with the number of unlocked slots. The template fields set the index and child paths,
 * OnCreate turns the paths into pointers, and Refresh uses those pointers unchecked, so OnCreate
 * must have succeeded first. Slot changes are heard only between OnEnable and OnDisable.
 */
#include "screens/mainmenu/MainPageLockedSlotCtrl.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "core/ClientEventManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UIFields.h"
#include "platform/ui/UILabel.h"
#include "progress/StoreUtils.h"
#include "progress/UGCInfos.h"
#include "screens/CurrencyLblCtrl.h"

namespace screens {

void MainPageLockedSlotCtrl::Configure(const nlohmann::json& fields) {
    using platform::uifields::String;
    for (const auto& [key, value] : fields.items()) {
        if (key == "type") continue;
        if (key == "SlotIndex") {
            SlotIndex = platform::uifields::Integer(key, value);
            if (SlotIndex < 1 || SlotIndex >= progress::UGCInfos::DRAVEL_SLOT_COUNT)
                platform::uifields::Fail(key, "an army slot 1..8");
        } else if (key == "LockedObj") {
            lockedPath_ = String(key, value);
        } else if (key == "UnlockBtnObj") {
            unlockBtnPath_ = String(key, value);
        } else if (key == "PriceLbl") {
            priceLblPath_ = String(key, value);
        } else {
            throw std::runtime_error("MainPageLockedSlotCtrl: unknown field \"" + key + "\"");
        }
    }
}

void MainPageLockedSlotCtrl::OnCreate() {
    lockedObj_ = Object().FindChild(lockedPath_);
    unlockBtnObj_ = Object().FindChild(unlockBtnPath_);
    platform::SceneObject* price = Object().FindChild(priceLblPath_);
    // A missing price child becomes null here, so the check below covers both an absent object and
    // an object without a label.
    priceLbl_ = price != nullptr ? price->GetComponent<platform::UILabel>() : nullptr;
    if (lockedObj_ == nullptr || unlockBtnObj_ == nullptr || priceLbl_ == nullptr)
        throw std::runtime_error("MainPageLockedSlotCtrl on " + Object().Name() +
                                 ": needs the lock, the recruit button and its price label");
}

void MainPageLockedSlotCtrl::OnEnable() {
    core::ClientEventManager::Instance().Register(
        core::ClientEvent::CE_DRAVEL_INFOS_CHANGED,
        core::ClientEventCallback(this, &MainPageLockedSlotCtrl::OnDravelChanged));
    // Slot changes made while this card was inactive were not heard, so the state is read again.
    Refresh();
}

void MainPageLockedSlotCtrl::OnDisable() {
    core::ClientEventManager::Instance().Unregister(
        core::ClientEvent::CE_DRAVEL_INFOS_CHANGED,
        core::ClientEventCallback(this, &MainPageLockedSlotCtrl::OnDravelChanged));
}

void MainPageLockedSlotCtrl::OnDravelChanged(core::EventArg) {
    Refresh();
}

void MainPageLockedSlotCtrl::Refresh() {
    // Slots count from 0, so the unlocked count is also the index of the next slot: with 3
    // unlocked, card 3 gets the button and cards 4 to 8 the lock.
    const bool next = SlotIndex == progress::UGCInfos::Instance().Dravel().GetUnlockedSlotCount();
    lockedObj_->SetActive(!next);
    unlockBtnObj_->SetActive(next);
    if (next)
        priceLbl_->SetText(CurrencyLblCtrl::FormatAmount(progress::StoreUtils::RecruitPrice(SlotIndex)));
}

}  // namespace screens
