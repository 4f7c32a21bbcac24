#pragma once
// The battle screen ("UIWar"): the clock of the time left, the opponent's name, the formation
// panel of the selected formation, and two tutorial hints (the formation panel's, and the war
// target's in the player's first two battles). Created by the war lifecycle while the battle
// loads and shown when play starts; the lifecycle forwards the selection and each processed tick
// to it, and destroys it when the war starts ending; meanwhile the lifecycle makes it the command
// items' battle screen (CommandItemHooks::Screen). Main thread only.
//
// Beside them, the war's pace: a pause button (the play glyph "PlayIcon" shows while paused, the
// pause glyph "PauseIcon" while playing, and "PausedObj" covers the field) and a speed button
// cycling x1, x2, x4 ("SpeedLbl"), both on the war lifecycle's war time scale; without a war
// lifecycle they do nothing; while a replay plays they are hidden, since the replay bar has its
// own. With "closeOnEscape", Esc unselects the selected formation.
//
// Template fields (child paths): "ClockLbl", "OpponentNameLbl", "FormPanelCtrl" (the object with
// the FormationPanelCtrl), "WarFormTutObj", "WarTargetTutObj", "PauseBtn", "PauseIcon",
// "PlayIcon", "PausedObj", "SpeedBtn", "SpeedLbl".
#include <string>

#include "battle/hooks/IWarScreen.h"
#include "platform/Math.h"
#include "screens/UIBehaviour.h"

namespace battle {
class PlayerItem_Formation;
}
namespace platform {
class UILabel;
}

namespace screens {

class FormationPanelCtrl;

class UIWar final : public UIBehaviour, public battle::IWarScreen {
public:
    static constexpr std::string_view WND_NAME = "UIWar";
    static constexpr int32_t RED_CLOCK_TEXT_SECS = 30;
    static constexpr int32_t DISPLAY_WAR_TARGET_TUTORIAL_TIMES = 2;
    static constexpr platform::Color RED_CLOCK_COLOR{1.0f, 0.27f, 0.22f, 1.0f};

    // After every processed tick: the time left, red from RED_CLOCK_TEXT_SECS on.
    void UpdateWarInfos() override;
    // One of the player's formations was selected (a null item hides the panel) / unselected.
    void ShowFormPanel(battle::PlayerItem_Formation* playerForItem) override;
    void HideFormPanel() override;
    void ShowFormTutorial() override;
    void HideFormTutorial() override;
    // The pause button: pauses or resumes the war. The speed button: the next of x1, x2, x4.
    void OnPauseBtnClick();
    void OnSpeedBtnClick();
    // Esc puts the formation panel away as its close button does; the battle screen itself
    // stays (only the war lifecycle ends it).
    void OnEscape() override;

    // A networked match's notices; an offline battle has none.
    void ShowSlowNetworkTips() {}
    void ShowDisconnectedTips() {}
    void HideDisconnectedTips() {}

    platform::UILabel* ClockLbl() const { return clockLbl; }
    platform::UILabel* OpponentNameLbl() const { return opponentNameLbl; }
    FormationPanelCtrl* FormPanelCtrl() const { return formPanelCtrl; }
    platform::SceneObject* WarFormTutObj() const { return warFormTutObj; }
    platform::SceneObject* WarTargetTutObj() const { return warTargetTutObj; }
    bool IsClockRed() const { return isClockRed; }
    platform::UILabel* SpeedLbl() const { return speedLbl; }
    platform::SceneObject* PausedObj() const { return pausedObj; }

protected:
    bool ConfigureField(const std::string& key, const nlohmann::json& value) override;
    void OnInit() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void ShowWarTargetTutorialOnce();
    // The pause and speed buttons as the war lifecycle's pace stands.
    void RefreshPace();

    std::string clockLblPath = "Top/ClockLbl";
    std::string opponentNameLblPath = "Top/OpponentNameLbl";
    std::string formPanelPath = "FormPanel";
    std::string warFormTutPath = "WarFormTutObj";
    std::string warTargetTutPath = "WarTargetTutObj";
    std::string pauseBtnPath = "Pace/PauseBtn";
    std::string pauseIconPath = "Pace/PauseBtn/PauseIcon";
    std::string playIconPath = "Pace/PauseBtn/PlayIcon";
    std::string pausedObjPath = "PausedObj";
    std::string speedBtnPath = "Pace/SpeedBtn";
    std::string speedLblPath = "Pace/SpeedBtn/SpeedLbl";

    platform::UILabel* clockLbl = nullptr;
    platform::UILabel* opponentNameLbl = nullptr;
    FormationPanelCtrl* formPanelCtrl = nullptr;
    platform::SceneObject* warFormTutObj = nullptr;
    platform::SceneObject* warTargetTutObj = nullptr;
    platform::SceneObject* pauseIcon = nullptr;
    platform::SceneObject* playIcon = nullptr;
    platform::SceneObject* pausedObj = nullptr;
    platform::SceneObject* pauseBtn = nullptr;
    platform::SceneObject* speedBtn = nullptr;
    platform::UILabel* speedLbl = nullptr;
    bool isClockRed = false;
    bool warTargetTutChecked = false;
};

}  // namespace screens
