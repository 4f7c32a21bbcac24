/*
 * Builds one commander's card from template paths and redraws it from the progress record.
 * Configure runs over the path table first, OnCreate resolves the paths to objects and wires the
 * taps, and Refresh then relies on those pointers without checking them. While the card is active
 * it listens for formation changes and redraws when its own commander is concerned. Taps change
 * nothing on the card directly: they open a window, ask the store for an unlock or fire an event.
 */
#include "screens/cmd/CMDCandidateCtrl.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "core/ClientEventManager.h"
#include "data/EnumNames.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIFields.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITexture.h"
#include "presentation/IconManager.h"
#include "progress/StoreUtils.h"
#include "progress/UGCInfos.h"
#include "screens/CMDModelSlot.h"
#include "screens/ChildLookup.h"
#include "screens/UIManager.h"
#include "screens/cmd/CommanderLookup.h"
#include "screens/cmd/UICMDDetails.h"
#include "screens/cmd/UICMDSelect.h"

namespace screens {

void CMDCandidateCtrl::Configure(const nlohmann::json& fields) {
    for (const auto& [key, value] : fields.items()) {
        if (key == "type") continue;
        if (key == "CMDType") {
            // An unknown name and a known troop type that is no commander are refused alike, so a
            // bad template fails at load and not at the later table lookups.
            const auto type = data::EnumFromName<data::TroopType>(platform::uifields::String(key, value));
            if (!type || !data::IsCommanderKind(*type))
                platform::uifields::Fail(key, "a commander type name");
            CMDType = *type;
            continue;
        }
        // Only keys already in the table are accepted; a template value replaces the default path,
        // and a misspelt key throws instead of leaving the default in use unnoticed.
        auto path = paths_.find(key);
        if (path == paths_.end()) throw std::runtime_error("CMDCandidateCtrl: unknown field \"" + key + "\"");
        path->second = platform::uifields::String(key, value);
    }
}

platform::SceneObject& CMDCandidateCtrl::Child(const char* field) const {
    return RequireChildAt(Object(), paths_.at(field));
}

// Takes the field's key in the path table, not a path, and binds the tap to a member function of
// this card. A child without a button throws.
void CMDCandidateCtrl::OnTap(const char* field, void (CMDCandidateCtrl::*action)()) {
    auto* button = Child(field).GetComponent<platform::UIButton>();
    if (button == nullptr) ThrowMissingComponentAt(Object(), paths_.at(field));
    // The button is a child of this object and dies with it.
    button->AddOnClick([this, action] { (this->*action)(); });
}

void CMDCandidateCtrl::OnCreate() {
    // DEFAULT means that Configure met no "CMDType" field. Stopping here keeps Refresh from
    // looking up a commander that was not chosen.
    if (CMDType == data::TroopType::DEFAULT)
        throw std::runtime_error("CMDCandidateCtrl on " + Object().Name() + ": the template sets no CMDType");
    cmdModelRoot_ = &Child("CMDModelRoot");
    nameLbl_ = &RequireComponentAt<platform::UILabel>(Object(), paths_.at("CMDNameLbl"));
    levelLbl_ = &RequireComponentAt<platform::UILabel>(Object(), paths_.at("CMDLevelLbl"));
    unitIcon_ = &RequireComponentAt<platform::UITexture>(Object(), paths_.at("UnitIcon"));
    unlockBtn_ = &Child("UnlockBtn");
    goldIcon_ = &Child("UBGoldIconObj");
    gemIcon_ = &Child("UBGemIconObj");
    priceLbl_ = &RequireComponentAt<platform::UILabel>(Object(), paths_.at("UnlockPriceLbl"));
    selectBtn_ = &Child("SelectBtn");
    inSlotLbl_ = &Child("InSlotLbl");
    OnTap("InfosBtn", &CMDCandidateCtrl::OpenDetails);
    OnTap("InvBg", &CMDCandidateCtrl::OpenDetails);
    OnTap("UnlockBtn", &CMDCandidateCtrl::Unlock);
    OnTap("SelectBtn", &CMDCandidateCtrl::Select);
}

// The refresh after registering catches up with changes made while the card was inactive, when it
// heard no events.
void CMDCandidateCtrl::OnEnable() {
    core::ClientEventManager::Instance().Register(
        core::ClientEvent::CE_FORMATION_INFOS_CHANGED,
        core::ClientEventCallback(this, &CMDCandidateCtrl::OnInfosChanged));
    Refresh();
}

// The callback is built again from the same object and method as in OnEnable; the two must stay
// the same for the registration to be found and removed.
void CMDCandidateCtrl::OnDisable() {
    core::ClientEventManager::Instance().Unregister(
        core::ClientEvent::CE_FORMATION_INFOS_CHANGED,
        core::ClientEventCallback(this, &CMDCandidateCtrl::OnInfosChanged));
}

// An argument of another type gives null and is ignored, as is an entry that belongs to a
// different commander.
void CMDCandidateCtrl::OnInfosChanged(core::EventArg arg) {
    const auto* entry = arg.As<progress::UGCInfos::FormationInfos>();
    if (entry != nullptr && entry->WBType() == CMDType) Refresh();
}

void CMDCandidateCtrl::Refresh() {
    const CommanderLookup found = CommanderLookup::For(CMDType);
    const progress::UGCInfos& record = progress::UGCInfos::Instance();
    // A commander the record has never seen is locked at level index 0; looking creates nothing.
    const progress::UGCInfos::FormationInfos* entry = record.FindFormationInfos(CMDType);
    const bool unlocked = entry != nullptr && entry->IsUnlocked();

    // The previous model is passed in and the returned one stored, so the next refresh starts from
    // the model now on show.
    cmdModel = &ShowCMDModelIn(cmdModel, CMDType, *cmdModelRoot_);
    nameLbl_->SetText(found.ShownName(entry));
    ShowCMDLevel(*levelLbl_, entry != nullptr ? entry->ForLevelIndex() : 0);
    unitIcon_->SetTexture(presentation::IconManager::Instance().GetUnitIconByType(found.formation.UnitType));

    // Being in the slot outranks the lock state, so exactly one of the three objects below is
    // active: a locked commander outside the slot gets the unlock button, an unlocked one the
    // select button. The slot index is a static of the selection window, so it must be set before
    // this runs.
    const bool inSlot = record.Dravel().GetSlotInfosByIndex(UICMDSelect::CUR_SLOT_INDEX) == CMDType;
    unlockBtn_->SetActive(!inSlot && !unlocked);
    selectBtn_->SetActive(!inSlot && unlocked);
    inSlotLbl_->SetActive(inSlot);
    // Index 0 is the unlock price. It is refreshed only when the unlock button is shown, as the
    // price and both icons sit under that button by default.
    if (!inSlot && !unlocked) found.ShowPrice(0, *goldIcon_, *gemIcon_, *priceLbl_);
}

void CMDCandidateCtrl::OpenDetails() {
    UIManager* manager = UIManager::Instance();
    if (manager == nullptr) return;
    auto* details = dynamic_cast<UICMDDetails*>(manager->CreateWindow(UICMDDetails::WND_NAME));
    if (details == nullptr) return;  // no template: the window manager logged it
    // The window is told its commander before it is shown, so it does not come up without one.
    details->SetupCMD(CMDType);
    manager->ShowWindow(details);
}

// The outcome is not used here; the card changes its buttons when a change event for its commander
// reaches OnInfosChanged.
void CMDCandidateCtrl::Unlock() {
    (void)progress::StoreUtils::UnlockCMD(CMDType);  // saves, or shows the refusal dialog
}

// Sends only the commander type. Filling the slot is left to whoever listens for the event.
void CMDCandidateCtrl::Select() {
    core::ClientEventManager::Instance().FireEvent(core::ClientEvent::CE_PLAYER_SELECT_CMD_FOR_SLOT,
                                                   core::EventArg(CMDType));
}

}  // namespace screens
