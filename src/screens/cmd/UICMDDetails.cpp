/*
 * Binds one commander's details window to the progress records and keeps it current.
 * ConfigureField collects child paths, OnInit turns them into pointers and hooks up the two
 * purchase buttons, and SetupCMD then names the commander. Each OnEnable redraws through
 * UpdateMainUI, settles the hints and starts listening; OnDisable and OnDestroy stop listening. A
 * formation choice or a purchase goes to the records rather than to the labels, and the redraw
 * comes back through CE_FORMATION_INFOS_CHANGED. The hints are handled apart from UpdateMainUI,
 * but read the button state it leaves behind, so it has to run first.
 */
#include "screens/cmd/UICMDDetails.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "battle/WarUtils.h"
#include "core/ClientEventManager.h"
#include "data/DataLimits.h"
#include "data/EnumNames.h"
#include "platform/i18n/Localization.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIFields.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITexture.h"
#include "presentation/AttrAnimCtrl.h"
#include "presentation/IconManager.h"
#include "progress/StoreUtils.h"
#include "progress/UGCInfos.h"
#include "progress/UserInfos.h"
#include "screens/CMDModelSlot.h"
#include "screens/cmd/CommanderLookup.h"
#include "screens/cmd/FixedAttrFieldCtrl.h"
#include "screens/mainmenu/E2OnClickActionCtrl.h"

namespace screens {
namespace {

using progress::TutorialStep;

constexpr const char* FORM_ICON_CHILD = "Icon";
// Serves both as the keys ConfigureField accepts as single paths and as the fields OnInit gives a
// default. A name passed to Path or PathTo but absent here can be missing from paths_, and
// paths_.at then throws std::out_of_range.
constexpr const char* SINGLE_PATH_FIELDS[] = {
    "SquadNameLbl",    "CMDAliasLbl",         "EditCMDNameBtn",    "CMDModelRoot",
    "CMDLevelLbl",     "UnitNameAndCountLbl", "CMDATKAttr",        "CMDLiveAttr",
    "TroopATKAttr",    "TroopLiveAttr",       "CMDFixedAttrField", "TroopFixedAttrField",
    "UnlockBtn",       "UnlockGoldIconObj",   "UnlockGemIconObj",  "UnlockPriceLbl",
    "UpgradeBtn",      "UpgradeGoldIconObj",  "UpgradeGemIconObj", "UpgradePriceLbl",
    "MaxLevelTipsObj", "InitFormTutObj",      "UpgradeTutObj"};

// An empty list passes here. For the unit icons that simply means no icons; for the two formation
// lists the size check in OnInit rejects it.
std::vector<std::string> PathList(const std::string& key, const nlohmann::json& value) {
    if (!value.is_array()) platform::uifields::Fail(key, "a list of child paths");
    std::vector<std::string> paths;
    for (const auto& item : value) paths.push_back(platform::uifields::String(key, item));
    return paths;
}

// A status of 0 means the step is still open; every other value counts as finished.
bool Finished(TutorialStep step) {
    return progress::UserInfos::Instance().GetTutorialStatus(step) != 0;
}

// Marks the step and saves at once, so each call costs a save, even for a step that was finished
// before.
void Finish(TutorialStep step) {
    progress::UserInfos& user = progress::UserInfos::Instance();
    user.FinishTutorial(step);
    (void)user.Save();  // a failed save is reported by the record and retried at the next one
}

std::string Localise(std::string_view key) {
    return platform::Localization::Instance().Get(key);
}

}  // namespace

// Runs before OnInit, which reads the stored paths. Only strings are kept here and no child is
// looked up; keys this window does not know go to the base class, whose answer is returned.
bool UICMDDetails::ConfigureField(const std::string& key, const nlohmann::json& value) {
    if (key == "UnitIcons") {
        unitIconPaths_ = PathList(key, value);
    } else if (key == "InitialFormObjs") {
        initialFormPaths_ = PathList(key, value);
    } else if (key == "FormBtnObjs") {
        formBtnPaths_ = PathList(key, value);
    } else if (std::find(std::begin(SINGLE_PATH_FIELDS), std::end(SINGLE_PATH_FIELDS), key) !=
               std::end(SINGLE_PATH_FIELDS)) {
        paths_[key] = platform::uifields::String(key, value);
    } else {
        return UIBehaviour::ConfigureField(key, value);
    }
    return true;
}

void UICMDDetails::OnInit() {
    // A field the template leaves out falls back to a child named like the field itself: without
    // an entry for "UnlockBtn" the path is "UnlockBtn". Configured paths are left alone.
    for (const char* field : SINGLE_PATH_FIELDS)
        if (paths_.count(field) == 0) paths_[field] = field;
    squadNameLbl_ = &PathTo<platform::UILabel>("SquadNameLbl");
    cmdAliasLbl_ = &PathTo<platform::UILabel>("CMDAliasLbl");
    editCMDName_ = &PathTo<E2OnClickActionCtrl>("EditCMDNameBtn");
    cmdModelRoot_ = &Path("CMDModelRoot");
    for (const std::string& path : unitIconPaths_)
        unitIcons_.push_back(&RequireChild<platform::UITexture>(path));
    cmdLevelLbl_ = &PathTo<platform::UILabel>("CMDLevelLbl");
    unitNameAndCountLbl_ = &PathTo<platform::UILabel>("UnitNameAndCountLbl");
    cmdATKAttr_ = &PathTo<presentation::AttrAnimCtrl>("CMDATKAttr");
    cmdLiveAttr_ = &PathTo<presentation::AttrAnimCtrl>("CMDLiveAttr");
    troopATKAttr_ = &PathTo<presentation::AttrAnimCtrl>("TroopATKAttr");
    troopLiveAttr_ = &PathTo<presentation::AttrAnimCtrl>("TroopLiveAttr");
    cmdFixedAttrField_ = &PathTo<FixedAttrFieldCtrl>("CMDFixedAttrField");
    troopFixedAttrField_ = &PathTo<FixedAttrFieldCtrl>("TroopFixedAttrField");
    unlockBtn_ = &Path("UnlockBtn");
    unlockGoldIcon_ = &Path("UnlockGoldIconObj");
    unlockGemIcon_ = &Path("UnlockGemIconObj");
    unlockPriceLbl_ = &PathTo<platform::UILabel>("UnlockPriceLbl");
    upgradeBtn_ = &Path("UpgradeBtn");
    upgradeGoldIcon_ = &Path("UpgradeGoldIconObj");
    upgradeGemIcon_ = &Path("UpgradeGemIconObj");
    upgradePriceLbl_ = &PathTo<platform::UILabel>("UpgradePriceLbl");
    maxLevelTipsObj_ = &Path("MaxLevelTipsObj");
    initFormTutObj_ = &Path("InitFormTutObj");
    upgradeTutObj_ = &Path("UpgradeTutObj");
    // Has to come before the icon loop below, which indexes both path lists up to
    // FORMATION_COUNT_PER_CMD without a bounds check.
    if (initialFormPaths_.size() != data::FORMATION_COUNT_PER_CMD ||
        formBtnPaths_.size() != data::FORMATION_COUNT_PER_CMD)
        throw std::runtime_error(
            "UICMDDetails: the template must name 8 initial formations and 8 formation buttons");
    for (const std::string& path : initialFormPaths_) initialFormObjs_.push_back(&RequireChild(path));
    for (const std::string& path : formBtnPaths_) formBtnObjs_.push_back(&RequireChild(path));
    // Each choice and its chosen mark show the shape's icon on a child "Icon".
    const presentation::IconManager& icons = presentation::IconManager::Instance();
    // Index i is at once the position in both lists and the formation's number, so the template
    // must list them in formation order. For i = 2 the third mark and the third button both get
    // the icon of formation 2.
    for (int32_t i = 0; i < data::FORMATION_COUNT_PER_CMD; ++i)
        for (const std::string& path :
             {initialFormPaths_[static_cast<size_t>(i)], formBtnPaths_[static_cast<size_t>(i)]})
            RequireChild<platform::UITexture>(path + "/" + FORM_ICON_CHILD)
                .SetTexture(icons.GetFormationIcon(i));
    // The buttons are children of the window and die with it.
    PathTo<platform::UIButton>("UnlockBtn").AddOnClick([this] { Unlock(); });
    PathTo<platform::UIButton>("UpgradeBtn").AddOnClick([this] { Upgrade(); });
}

// Needs OnInit to have run, since editCMDName_ is null until then. It only stores the commander; a
// window already on show keeps its old contents until the next UpdateMainUI.
void UICMDDetails::SetupCMD(data::TroopType cmdType) {
    curCMDType = cmdType;
    // The rename button opens the name window for this commander.
    editCMDName_->Paras = data::EnumLabel(cmdType);
}

// UpdateMainUI comes first because RefreshHints asks whether the upgrade button is active.
void UICMDDetails::OnEnable() {
    UpdateMainUI();
    RefreshHints();
    core::ClientEventManager& bus = core::ClientEventManager::Instance();
    bus.Register(core::ClientEvent::CE_FORMATION_INFOS_CHANGED,
                 core::ClientEventCallback(this, &UICMDDetails::OnInfosChanged));
    bus.Register(core::ClientEvent::CE_SELECTED_INITIAL_FORM,
                 core::ClientEventCallback(this, &UICMDDetails::OnInitialFormSelected));
}

void UICMDDetails::OnDisable() {
    StopListening();
}

void UICMDDetails::OnDestroy() {
    StopListening();
    UIBehaviour::OnDestroy();
}

// Reached from both OnDisable and OnDestroy, so it can run twice for one registration. Event,
// object and method must match the pairs registered in OnEnable; a new registration there needs
// its counterpart here.
void UICMDDetails::StopListening() {
    core::ClientEventManager& bus = core::ClientEventManager::Instance();
    bus.Unregister(core::ClientEvent::CE_FORMATION_INFOS_CHANGED,
                   core::ClientEventCallback(this, &UICMDDetails::OnInfosChanged));
    bus.Unregister(core::ClientEvent::CE_SELECTED_INITIAL_FORM,
                   core::ClientEventCallback(this, &UICMDDetails::OnInitialFormSelected));
}

void UICMDDetails::UpdateMainUI() {
    const CommanderLookup found = CommanderLookup::For(curCMDType);
    // A commander the record has never seen is locked at level index 0 in the first shape.
    const progress::UGCInfos::FormationInfos* entry =
        progress::UGCInfos::Instance().FindFormationInfos(curCMDType);
    const bool unlocked = entry != nullptr && entry->IsUnlocked();
    const int32_t levelIndex = entry != nullptr ? entry->ForLevelIndex() : 0;
    const int32_t initForm = entry != nullptr ? entry->InitFormationIndex() : 0;

    squadNameLbl_->SetText(battle::WarUtils::GetSquadName(found.troop.Name, Localise));
    cmdAliasLbl_->SetText(found.ShownName(entry));
    // The pattern is itself translated, hence fmt::runtime. A translation may reorder {0}, the
    // troop's name, and {1}, the count, but a placeholder beyond these two makes fmt throw.
    // Untranslated, "Archer" and 12 give "Archer x 12".
    unitNameAndCountLbl_->SetText(fmt::format(fmt::runtime(Localise("{0} x {1}")), Localise(found.troop.Name),
                                              found.formation.TotalUnitStrength));
    const auto icon = presentation::IconManager::Instance().GetUnitIconByType(found.formation.UnitType);
    for (platform::UITexture* texture : unitIcons_) texture->SetTexture(icon);
    ShowCMDLevel(*cmdLevelLbl_, levelIndex);

    // The bar fraction counts levels from one, so the lowest level still shows a little and the
    // highest fills the bar: with 10 levels, index 0 gives 0.1 and index 9 gives 1.0. Without the
    // casts the integer division would give 0 for every level but the last.
    const float progress = static_cast<float>(levelIndex + 1) / static_cast<float>(data::LEVEL_COUNT);
    const data::TroopAttribute& cmdAttr =
        found.commander.BaseAttrForLevel.at(static_cast<size_t>(levelIndex));
    const data::TroopAttribute& troopAttr = found.troop.BaseAttrForLevel.at(static_cast<size_t>(levelIndex));
    cmdATKAttr_->PlayAnim(cmdAttr.Attack, progress);
    cmdLiveAttr_->PlayAnim(cmdAttr.Live, progress);
    troopATKAttr_->PlayAnim(troopAttr.Attack, progress);
    troopLiveAttr_->PlayAnim(troopAttr.Live, progress);

    // Exactly one of the next three objects ends up active: unlock for a locked commander, upgrade
    // below the top level, the tip at the top.
    const bool top = levelIndex >= progress::UGCInfos::FormationInfos::MAX_LEVEL_INDEX;
    unlockBtn_->SetActive(!unlocked);
    upgradeBtn_->SetActive(unlocked && !top);
    maxLevelTipsObj_->SetActive(unlocked && top);
    if (!unlocked) found.ShowPrice(0, *unlockGoldIcon_, *unlockGemIcon_, *unlockPriceLbl_);
    // The price shown is that of the level to be reached: at index 3 it is the price for index 4.
    // Index 0 above is the price of unlocking. The top level is left out because it has no next
    // one.
    if (unlocked && !top)
        found.ShowPrice(levelIndex + 1, *upgradeGoldIcon_, *upgradeGemIcon_, *upgradePriceLbl_);

    // Each formation shows either its chosen mark or its button, so the current one cannot be
    // picked again. With initForm 2, mark 2 and the other seven buttons are active.
    for (size_t i = 0; i < initialFormObjs_.size(); ++i) {
        const bool chosen = static_cast<int32_t>(i) == initForm;
        initialFormObjs_[i]->SetActive(chosen);
        formBtnObjs_[i]->SetActive(!chosen);
    }

    // Setup comes before SetActive so that a field shown for the first time already knows its
    // commander and formation.
    cmdFixedAttrField_->Setup(curCMDType, true, initForm);
    troopFixedAttrField_->Setup(curCMDType, false, initForm);
    cmdFixedAttrField_->Object().SetActive(true);
    troopFixedAttrField_->Object().SetActive(true);

    // The result is kept and handed back at the next refresh, so the helper knows which model
    // stands in the slot.
    cmdModel = &ShowCMDModelIn(cmdModel, curCMDType, *cmdModelRoot_);
}

// Shows at most one hint: the formation hint goes first, and the upgrade hint waits until that
// step is finished.
void UICMDDetails::RefreshHints() {
    Finish(TutorialStep::CMD_DETAILS);
    initFormTutObj_->SetActive(!Finished(TutorialStep::CMD_INIT_FORMATION));
    upgradeTutObj_->SetActive(false);
    if (!initFormTutObj_->ActiveSelf()) ShowUpgradeHintIfDue();
}

// The button is inactive for a locked commander and at the top level, so the hint never points at
// a button that is not there.
void UICMDDetails::ShowUpgradeHintIfDue() {
    upgradeTutObj_->SetActive(!Finished(TutorialStep::CMD_UPGRADE) && upgradeBtn_->ActiveSelf());
}

// The event is sent for any commander; changes to others, or an argument that is not a
// FormationInfos, leave the window as it is.
void UICMDDetails::OnInfosChanged(core::EventArg arg) {
    const auto* entry = arg.As<progress::UGCInfos::FormationInfos>();
    if (entry != nullptr && entry->WBType() == curCMDType) UpdateMainUI();
}

void UICMDDetails::OnInitialFormSelected(core::EventArg arg) {
    progress::UGCInfos& record = progress::UGCInfos::Instance();
    record.GetFormationInfosByType(curCMDType)
        .SetInitFormationIndex(arg.Int());  // refreshes through event 22
    (void)record.Save();
    // Choosing a formation finishes the step the first hint stands for, which clears the way for
    // the upgrade hint in the same visit.
    Finish(TutorialStep::CMD_INIT_FORMATION);
    initFormTutObj_->SetActive(false);
    ShowUpgradeHintIfDue();
}

void UICMDDetails::Unlock() {
    (void)progress::StoreUtils::UnlockCMD(curCMDType);  // saves, or shows the refusal dialog
}

void UICMDDetails::Upgrade() {
    (void)progress::StoreUtils::UpgradeCMD(curCMDType);  // saves, or shows the refusal dialog
    Finish(TutorialStep::CMD_UPGRADE);
    upgradeTutObj_->SetActive(false);
}

}  // namespace screens
