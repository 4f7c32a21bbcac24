#pragma once
// The replay bar ("UIReplay") over the battle screen of a watched replay: the pause button, the
// speed button cycling x1, x2, x4, x8, the timeline (a slider over the recorded ticks: dragging
// it seeks, at most once per frame), the tick reached of all recorded, what the replay's check
// has found so far, and the button that leaves the replay. It reads and drives the war lifecycle
// (WarManager::Instance()); without one it shows nothing and does nothing. Main thread only.
//
// Template fields (child paths): "PauseBtn" and its glyphs "PauseIcon" (while playing),
// "PlayIcon" (while paused) and "RestartIcon" (at the end, where a tap plays from the start),
// "SpeedBtn", "SpeedLbl", "Timeline" (the UISlider), "TickLbl", "CheckLbl", "LeaveBtn".
#include <cstdint>
#include <string>

#include "screens/UIBehaviour.h"

namespace platform {
class UILabel;
class UISlider;
}  // namespace platform

namespace screens {

class UIReplay final : public UIBehaviour {
public:
    static constexpr std::string_view WND_NAME = "UIReplay";

    void OnPauseBtnClick();
    void OnSpeedBtnClick();
    void OnLeaveBtnClick();
    // Where the timeline asks to go, taken at the next frame (-1: nowhere).
    int32_t PendingSeek() const { return pendingSeek; }

protected:
    bool ConfigureField(const std::string& key, const nlohmann::json& value) override;
    void OnInit() override;
    void Update() override;

private:
    void OnTimelineChanged(float value);
    void Refresh();

    std::string pauseBtnPath = "PauseBtn";
    std::string pauseIconPath = "PauseBtn/PauseIcon";
    std::string playIconPath = "PauseBtn/PlayIcon";
    std::string restartIconPath = "PauseBtn/RestartIcon";
    std::string speedBtnPath = "SpeedBtn";
    std::string speedLblPath = "SpeedBtn/SpeedLbl";
    std::string timelinePath = "Timeline";
    std::string tickLblPath = "TickLbl";
    std::string checkLblPath = "CheckLbl";
    std::string leaveBtnPath = "LeaveBtn";

    platform::SceneObject* pauseIcon = nullptr;
    platform::SceneObject* playIcon = nullptr;
    platform::SceneObject* restartIcon = nullptr;
    platform::UILabel* speedLbl = nullptr;
    platform::UISlider* timeline = nullptr;
    platform::UILabel* tickLbl = nullptr;
    platform::UILabel* checkLbl = nullptr;
    int32_t pendingSeek = -1;
    // Set while the bar itself moves the slider, so that showing progress is no seek.
    bool showingProgress = false;
};

}  // namespace screens
