#pragma once
// The battle screen's formation panel: while one of the player's formations is selected it shows
// that formation's commander, the commander's live and the eight shapes, with a button for each
// shape but the current one and a marker on the current one. Owned by the battle window
// (UIWar), which shows it for the selected command item and hides it on unselection; the item
// must stay alive while the panel shows it (command items live until the war's end).
//
// Template fields (child paths): "FormBtnsRoot" (8 children: the shape buttons, child i for
// shape i), "FormSlotsRoot" (8 children: the current-shape markers), "CMDModelRoot", "LiveBar"
// (a UIProgressBar), "LiveBarFg" (its foreground widget). Each button and marker has a UITexture
// child "Icon", which shows the shape's formation icon (IconManager, loaded at start-up).
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "data/TroopType.h"
#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace battle {
class PlayerItem_Formation;
}
namespace platform {
class SceneObject;
class UIProgressBar;
class UIWidget;
}  // namespace platform

namespace screens {

class FormationPanelCtrl final : public platform::Component {
public:
    // Below this share of its live the commander's bar turns to the danger colour.
    static constexpr float LIVE_BAR_DANGER_FATOR = 0.32f;
    static constexpr const char* SHAPE_ICON_CHILD = "Icon";

    // Shows the panel for `formItem`; a null item hides it.
    void ShowForCMD(battle::PlayerItem_Formation* formItem);
    void Hide();
    void DestroyCMDModel();

    battle::PlayerItem_Formation* CurFormItem() const { return curFormItem; }
    platform::SceneObject* CMDModel() const { return cmdModel; }
    bool IsDangerColor() const { return isDangerColor; }
    platform::SceneObject* FormBtnsRoot() const { return formBtnsRoot; }
    platform::SceneObject* FormSlotsRoot() const { return formSlotsRoot; }
    platform::UIProgressBar* LiveBar() const { return liveBar; }

protected:
    void Configure(const nlohmann::json& fields) override;
    void OnCreate() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Refresh();
    void UpdateCMDModel(data::TroopType cmdType);
    void UpdateLiveBar();

    std::string formBtnsPath = "FormBtnsRoot";
    std::string formSlotsPath = "FormSlotsRoot";
    std::string cmdModelRootPath = "CMDModelRoot";
    std::string liveBarPath = "LiveBar";
    std::string liveBarFgPath = "LiveBar/Fg";

    platform::SceneObject* formBtnsRoot = nullptr;
    platform::SceneObject* formSlotsRoot = nullptr;
    platform::SceneObject* cmdModelRoot = nullptr;
    platform::SceneObject* cmdModel = nullptr;
    platform::UIProgressBar* liveBar = nullptr;
    platform::UIWidget* liveBarFg = nullptr;
    bool isDangerColor = false;
    battle::PlayerItem_Formation* curFormItem = nullptr;
};

}  // namespace screens
