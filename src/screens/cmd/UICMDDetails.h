#pragma once
// The details window ("UICMDDetails") of one commander: squad name, alias with the rename
// button, model, level, troop icons with name and count, counting bars of the commander's and
// the troops' attack and health at his level, the fixed attributes of both in his initial
// formation, the eight initial-formation choices, and the unlock or upgrade button (or the
// maximum-level tip). Follows his progress entry while shown; a formation choice is stored and
// saved at once. The opener gives the commander (SetupCMD) before showing it.
//
// Template fields (child paths unless said): "SquadNameLbl", "CMDAliasLbl", "EditCMDNameBtn"
// (a button with an E2OnClickActionCtrl opening the name window), "CMDModelRoot", "UnitIcons"
// (list of textures), "CMDLevelLbl", "UnitNameAndCountLbl", "CMDATKAttr", "CMDLiveAttr",
// "TroopATKAttr", "TroopLiveAttr" (AttrAnimCtrl), "CMDFixedAttrField", "TroopFixedAttrField"
// (FixedAttrFieldCtrl), "UnlockBtn", "UnlockGoldIconObj", "UnlockGemIconObj", "UnlockPriceLbl",
// "UpgradeBtn", "UpgradeGoldIconObj", "UpgradeGemIconObj", "UpgradePriceLbl", "MaxLevelTipsObj",
// "InitialFormObjs" and "FormBtnObjs" (lists of 8), "InitFormTutObj", "UpgradeTutObj".
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/EventArg.h"
#include "data/TroopType.h"
#include "screens/UIBehaviour.h"
#include "screens/WindowInputs.h"

namespace platform {
class UILabel;
class UITexture;
}  // namespace platform
namespace presentation {
class AttrAnimCtrl;
}

namespace screens {

class E2OnClickActionCtrl;
class FixedAttrFieldCtrl;

class UICMDDetails : public UIBehaviour, public ICommanderWindow {
public:
    static constexpr std::string_view WND_NAME = "UICMDDetails";

    void SetupCMD(data::TroopType cmdType);
    void SetCommander(data::TroopType cmdType) override { SetupCMD(cmdType); }
    data::TroopType CurCMDType() const { return curCMDType; }
    // Everything but the hints, from the records as they stand.
    void UpdateMainUI();

    platform::SceneObject* CMDModel() const { return cmdModel; }
    platform::SceneObject* UpgradeBtn() const { return upgradeBtn_; }
    platform::SceneObject* UnlockBtn() const { return unlockBtn_; }
    platform::SceneObject* MaxLevelTipsObj() const { return maxLevelTipsObj_; }
    platform::UILabel* CMDLevelLbl() const { return cmdLevelLbl_; }
    FixedAttrFieldCtrl* CMDFixedAttrField() const { return cmdFixedAttrField_; }
    FixedAttrFieldCtrl* TroopFixedAttrField() const { return troopFixedAttrField_; }

protected:
    bool ConfigureField(const std::string& key, const nlohmann::json& value) override;
    void OnInit() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void RefreshHints();
    void ShowUpgradeHintIfDue();
    void OnInfosChanged(core::EventArg arg);
    void OnInitialFormSelected(core::EventArg arg);
    void Unlock();
    void Upgrade();
    void StopListening();
    platform::SceneObject& Path(const char* field) const { return RequireChild(paths_.at(field)); }
    template <class T>
    T& PathTo(const char* field) const {
        return RequireChild<T>(paths_.at(field));
    }

    std::map<std::string, std::string> paths_;
    std::vector<std::string> unitIconPaths_;
    std::vector<std::string> initialFormPaths_;
    std::vector<std::string> formBtnPaths_;

    data::TroopType curCMDType = data::TroopType::DEFAULT;
    platform::SceneObject* cmdModel = nullptr;
    platform::UILabel* squadNameLbl_ = nullptr;
    platform::UILabel* cmdAliasLbl_ = nullptr;
    E2OnClickActionCtrl* editCMDName_ = nullptr;
    platform::SceneObject* cmdModelRoot_ = nullptr;
    std::vector<platform::UITexture*> unitIcons_;
    platform::UILabel* cmdLevelLbl_ = nullptr;
    platform::UILabel* unitNameAndCountLbl_ = nullptr;
    presentation::AttrAnimCtrl* cmdATKAttr_ = nullptr;
    presentation::AttrAnimCtrl* cmdLiveAttr_ = nullptr;
    presentation::AttrAnimCtrl* troopATKAttr_ = nullptr;
    presentation::AttrAnimCtrl* troopLiveAttr_ = nullptr;
    FixedAttrFieldCtrl* cmdFixedAttrField_ = nullptr;
    FixedAttrFieldCtrl* troopFixedAttrField_ = nullptr;
    platform::SceneObject* unlockBtn_ = nullptr;
    platform::SceneObject* unlockGoldIcon_ = nullptr;
    platform::SceneObject* unlockGemIcon_ = nullptr;
    platform::UILabel* unlockPriceLbl_ = nullptr;
    platform::SceneObject* upgradeBtn_ = nullptr;
    platform::SceneObject* upgradeGoldIcon_ = nullptr;
    platform::SceneObject* upgradeGemIcon_ = nullptr;
    platform::UILabel* upgradePriceLbl_ = nullptr;
    platform::SceneObject* maxLevelTipsObj_ = nullptr;
    std::vector<platform::SceneObject*> initialFormObjs_;
    std::vector<platform::SceneObject*> formBtnObjs_;
    platform::SceneObject* initFormTutObj_ = nullptr;
    platform::SceneObject* upgradeTutObj_ = nullptr;
};

}  // namespace screens
