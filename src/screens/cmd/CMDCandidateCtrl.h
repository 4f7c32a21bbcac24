#pragma once
// One commander on the selection window: model, name, level, troop icon, and the one button
// that applies to him for the slot being filled: none when he already stands in it (a label
// says so instead), the unlock button with his price while he is locked, else the select button. Its info
// button and its background open his details. Refreshed each time it becomes active and on every change of
// his progress entry. Lives and dies with the selection window; main thread only.
//
// Template fields: "CMDType" (a commander type name), and child paths "CMDModelRoot",
// "CMDNameLbl", "CMDLevelLbl", "UnitIcon", "UnlockBtn", "UBGoldIconObj", "UBGemIconObj",
// "UnlockPriceLbl", "SelectBtn", "InSlotLbl", "InfosBtn", "InvBg".
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "core/EventArg.h"
#include "data/TroopType.h"
#include "platform/scene/Component.h"

namespace platform {
class SceneObject;
class UILabel;
class UITexture;
}  // namespace platform

namespace screens {

class CMDCandidateCtrl : public platform::Component {
public:
    data::TroopType CMDType = data::TroopType::DEFAULT;

    void Refresh();
    void OpenDetails();

    platform::SceneObject* CMDModel() const { return cmdModel; }
    platform::SceneObject* UnlockBtn() const { return unlockBtn_; }
    platform::SceneObject* SelectBtn() const { return selectBtn_; }
    platform::SceneObject* UBGoldIconObj() const { return goldIcon_; }
    platform::SceneObject* UBGemIconObj() const { return gemIcon_; }
    platform::UILabel* UnlockPriceLbl() const { return priceLbl_; }
    platform::UILabel* CMDLevelLbl() const { return levelLbl_; }

protected:
    void Configure(const nlohmann::json& fields) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnInfosChanged(core::EventArg arg);
    platform::SceneObject& Child(const char* field) const;
    void OnTap(const char* field, void (CMDCandidateCtrl::*action)());
    void Unlock();
    void Select();

    std::map<std::string, std::string> paths_{{"CMDModelRoot", "CMDModelRoot"},
                                              {"CMDNameLbl", "CMDNameLbl"},
                                              {"CMDLevelLbl", "LevelBadge/CMDLevelLbl"},
                                              {"UnitIcon", "UnitIcon"},
                                              {"UnlockBtn", "UnlockBtn"},
                                              {"UBGoldIconObj", "UnlockBtn/GoldIcon"},
                                              {"UBGemIconObj", "UnlockBtn/GemIcon"},
                                              {"UnlockPriceLbl", "UnlockBtn/PriceLbl"},
                                              {"SelectBtn", "SelectBtn"},
                                              {"InSlotLbl", "InSlotLbl"},
                                              {"InfosBtn", "InfosBtn"},
                                              {"InvBg", "InvBg"}};
    platform::SceneObject* cmdModelRoot_ = nullptr;
    platform::SceneObject* cmdModel = nullptr;
    platform::UILabel* nameLbl_ = nullptr;
    platform::UILabel* levelLbl_ = nullptr;
    platform::UITexture* unitIcon_ = nullptr;
    platform::SceneObject* unlockBtn_ = nullptr;
    platform::SceneObject* goldIcon_ = nullptr;
    platform::SceneObject* gemIcon_ = nullptr;
    platform::UILabel* priceLbl_ = nullptr;
    platform::SceneObject* selectBtn_ = nullptr;
    platform::SceneObject* inSlotLbl_ = nullptr;
};

}  // namespace screens
