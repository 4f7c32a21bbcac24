#pragma once
// One usable army slot on the main window: the commander standing in slot `SlotIndex` with its
// model, level, initial formation and troop icons, a tip when its next upgrade is affordable,
// and (slot 0 only) the tutorial hints towards the commander screens. Refreshed each time it
// becomes active and while active on every change of the slots, of a commander entry or of the
// two currencies. Reads the game's records (UGCInfos, UserInfos); changes nothing.
//
// The commander's model comes from CMDModelsManager under "CMDModelRoot", named after the
// commander type, and stands in the root's widget (InstantiateCMDModelIn).
//
// Template fields: "SlotIndex": 0..8, child paths "CMDModelRoot", "CMDLevel" (label),
// "FormationIcon", "TroopIcon" (textures), "UpgradeTipsObj", "CMDDetailsTutObj",
// "CMDChangeTutObj" (the last two on slot 0 only).
#include <array>
#include <cstdint>
#include <string>

#include "core/ClientEvent.h"
#include "core/EventArg.h"
#include "data/TroopType.h"
#include "platform/scene/Component.h"

namespace platform {
class SceneObject;
class UILabel;
class UITexture;
}  // namespace platform

namespace screens {

class MainPageSlotCtrl : public platform::Component {
public:
    static constexpr std::array<core::ClientEvent, 4> REFRESH_EVENTS{
        core::ClientEvent::CE_FORMATION_INFOS_CHANGED, core::ClientEvent::CE_DRAVEL_INFOS_CHANGED,
        core::ClientEvent::CE_GOLDS_INFOS_CHANGED, core::ClientEvent::CE_GEMS_INFOS_CHANGED};

    int32_t SlotIndex = 0;

    platform::SceneObject* CMDModelRoot() const { return cmdModelRoot_; }
    // The model shown, null before the first refresh.
    platform::SceneObject* CMDModel() const { return cmdModel_; }
    platform::UILabel* CMDLevel() const { return cmdLevel_; }
    platform::UITexture* FormationIcon() const { return formationIcon_; }
    platform::UITexture* TroopIcon() const { return troopIcon_; }
    platform::SceneObject* UpgradeTipsObj() const { return upgradeTipsObj_; }
    platform::SceneObject* CMDDetailsTutObj() const { return cmdDetailsTutObj_; }
    platform::SceneObject* CMDChangeTutObj() const { return cmdChangeTutObj_; }

    void Refresh();

protected:
    void Configure(const nlohmann::json& fields) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnInfosChanged(core::EventArg arg);
    void ShowModel(data::TroopType cmdType);
    void RefreshTutorial();
    platform::SceneObject& Child(const std::string& path) const;

    std::string cmdModelRootPath_ = "CMDModelRoot";
    std::string cmdLevelPath_ = "CMDLevel";
    std::string formationIconPath_ = "FormationIcon";
    std::string troopIconPath_ = "TroopIcon";
    std::string upgradeTipsPath_ = "UpgradeTipsObj";
    std::string cmdDetailsTutPath_;
    std::string cmdChangeTutPath_;

    platform::SceneObject* cmdModelRoot_ = nullptr;
    platform::SceneObject* cmdModel_ = nullptr;
    platform::UILabel* cmdLevel_ = nullptr;
    platform::UITexture* formationIcon_ = nullptr;
    platform::UITexture* troopIcon_ = nullptr;
    platform::SceneObject* upgradeTipsObj_ = nullptr;
    platform::SceneObject* cmdDetailsTutObj_ = nullptr;
    platform::SceneObject* cmdChangeTutObj_ = nullptr;
};

}  // namespace screens
