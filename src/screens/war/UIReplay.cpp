/*
 * Drives a watched replay from the bar's controls and mirrors its state back onto them. Taps act
 * on the war manager at once and then call Refresh, while a slider drag only records a target tick
 * that the next Update seeks to. Update ends in Refresh, so the labels, glyphs and slider follow
 * the replay each frame. The slider is both input and output, and the showingProgress flag keeps
 * the two directions apart.
 */
#include "screens/war/UIReplay.h"

#include <fmt/format.h>

#include <cmath>
#include <iterator>
#include <nlohmann/json.hpp>

#include "battle/TickManager.h"
#include "battle/replay/ReplayPeer.h"
#include "battle/replay/WarReplay.h"
#include "battle/war/WarManager.h"
#include "battle/war/WarSteps.h"
#include "platform/i18n/Localization.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIFields.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISlider.h"

namespace screens {

// Picks the member that holds the path for this key, so one assignment serves all of them; other
// keys go to the base class. Paths must be set before OnInit, which resolves them once.
bool UIReplay::ConfigureField(const std::string& key, const nlohmann::json& value) {
    using platform::uifields::String;
    std::string* path = key == "PauseBtn"      ? &pauseBtnPath
                        : key == "PauseIcon"   ? &pauseIconPath
                        : key == "PlayIcon"    ? &playIconPath
                        : key == "RestartIcon" ? &restartIconPath
                        : key == "SpeedBtn"    ? &speedBtnPath
                        : key == "SpeedLbl"    ? &speedLblPath
                        : key == "Timeline"    ? &timelinePath
                        : key == "TickLbl"     ? &tickLblPath
                        : key == "CheckLbl"    ? &checkLblPath
                        : key == "LeaveBtn"    ? &leaveBtnPath
                                               : nullptr;
    if (path == nullptr) return UIBehaviour::ConfigureField(key, value);
    *path = String(key, value);
    return true;
}

void UIReplay::OnInit() {
    pauseIcon = &RequireChild(pauseIconPath);
    playIcon = &RequireChild(playIconPath);
    restartIcon = &RequireChild(restartIconPath);
    speedLbl = &RequireChild<platform::UILabel>(speedLblPath);
    timeline = &RequireChild<platform::UISlider>(timelinePath);
    tickLbl = &RequireChild<platform::UILabel>(tickLblPath);
    checkLbl = &RequireChild<platform::UILabel>(checkLblPath);
    // The buttons and the slider die with the window.
    RequireChild<platform::UIButton>(pauseBtnPath).AddOnClick([this] { OnPauseBtnClick(); });
    RequireChild<platform::UIButton>(speedBtnPath).AddOnClick([this] { OnSpeedBtnClick(); });
    RequireChild<platform::UIButton>(leaveBtnPath).AddOnClick([this] { OnLeaveBtnClick(); });
    timeline->AddOnChange([this](float value) { OnTimelineChanged(value); });
}

// Outside a replay the tap is ignored. The closing Refresh changes the glyph at once instead of at
// the next Update.
void UIReplay::OnPauseBtnClick() {
    battle::WarManager* war = battle::WarManager::Instance();
    if (war == nullptr || !war->IsReplay()) return;
    // At the end, play means from the start again.
    if (war->IsReplayAtEnd())
        war->SeekReplay(0);
    else
        war->SetWarPaused(!war->IsWarPaused());
    Refresh();
}

void UIReplay::OnSpeedBtnClick() {
    battle::WarManager* war = battle::WarManager::Instance();
    if (war == nullptr || !war->IsReplay()) return;
    const auto& scales = battle::WarManager::REPLAY_TIME_SCALES;
    // Steps to the entry after the current scale and wraps: with x1, x2, x4, x8, x8 at index 3
    // gives (3 + 1) % 4 = 0, so x1. A scale not in the table also leads to the first entry.
    size_t next = 0;
    for (size_t i = 0; i < std::size(scales); ++i)
        if (scales[i] == war->WarTimeScale()) next = (i + 1) % std::size(scales);
    war->SetWarTimeScale(scales[next]);
    Refresh();
}

void UIReplay::OnLeaveBtnClick() {
    if (battle::WarManager* war = battle::WarManager::Instance()) war->QuitWar();
}

void UIReplay::OnTimelineChanged(float value) {
    if (showingProgress) return;
    const battle::WarManager* war = battle::WarManager::Instance();
    if (war == nullptr || war->Replay() == nullptr) return;
    // The slider's share becomes a whole tick, rounded to the nearest: 0.5 of 1001 ticks is 500.5,
    // which gives 501. A later change in the same frame overwrites the earlier one.
    pendingSeek = static_cast<int32_t>(std::lround(value * static_cast<float>(war->Replay()->TickCount())));
}

void UIReplay::Update() {
    UIBehaviour::Update();
    battle::WarManager* war = battle::WarManager::Instance();
    if (war == nullptr) return;
    // The seek comes before Refresh; the other way round, Refresh would first move the slider back
    // to the old tick. Resetting to -1 keeps the seek from repeating every frame.
    if (pendingSeek >= 0) {
        war->SeekReplay(pendingSeek);
        pendingSeek = -1;
    }
    Refresh();
}

void UIReplay::Refresh() {
    const battle::WarManager* war = battle::WarManager::Instance();
    if (war == nullptr || war->Replay() == nullptr || war->Steps() == nullptr) return;
    const int32_t total = war->Replay()->TickCount();
    const int32_t tick = war->Steps()->CompletedTick();
    showingProgress = true;
    // Tick 250 of 1000 puts the slider at 0.25. An empty recording skips this division by zero and
    // leaves the slider where it is. The flag is up only around this call, or the player's own
    // drags would be ignored too.
    if (total > 0) timeline->SetValue(static_cast<float>(tick) / static_cast<float>(total));
    showingProgress = false;
    tickLbl->SetText(fmt::format("{} / {}", tick, total));
    // Exactly one of the three glyphs is active: being at the end wins over paused or playing.
    const bool atEnd = war->IsReplayAtEnd();
    restartIcon->SetActive(atEnd);
    playIcon->SetActive(!atEnd && war->IsWarPaused());
    pauseIcon->SetActive(!atEnd && !war->IsWarPaused());
    speedLbl->SetText(fmt::format("x{}", war->WarTimeScale()));
    const battle::ReplayPeer* peer = war->ReplayPeerOf();
    // A divergence found earlier stays on the label even at the end of the replay.
    if (peer != nullptr && peer->FirstDivergence())
        checkLbl->SetText(platform::Localization::Instance().Format("Diverges at {0}",
                                                                    peer->FirstDivergence()->Describe()));
    else
        checkLbl->SetKey(war->IsReplayAtEnd() ? "Verified to the end" : "Every tick as recorded");
}

}  // namespace screens
