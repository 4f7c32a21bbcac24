/*
 * Presents a running battle and passes the player's pace commands to the war manager. OnInit
 * resolves the template's widgets once, and the other methods use them without null checks. Each
 * time the window is enabled it fills in the opponent's name, the clock and the pace buttons, and
 * may show the target hint. After that nothing is polled here: the clock moves only when
 * UpdateWarInfos is called, and the pace display only after a tap on one of its buttons. Selection
 * calls are passed on to the formation panel.
 */
#include "screens/war/UIWar.h"

#include <iterator>
#include <nlohmann/json.hpp>

#include "battle/PlayerItemManager.h"
#include "battle/PlayerManager.h"
#include "battle/TickManager.h"
#include "battle/WarJudge.h"
#include "battle/WarUtils.h"
#include "battle/hooks/CommandItemHooks.h"
#include "battle/war/WarManager.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIFields.h"
#include "platform/ui/UILabel.h"
#include "progress/UserInfos.h"
#include "screens/war/FormationPanelCtrl.h"

namespace screens {

namespace {

// The battle's length in ticks, so that the current tick can be subtracted from it directly.
constexpr int32_t WAR_LIMIT_TICKS =
    battle::WarJudge::DEFAULT_WAR_LIMIT_SECS * battle::TickManager::DEFAULT_TICKS_PER_SEC;

// The first player of the side the local player is not on.
const battle::PlayerInfos* OpponentOfLocalPlayer() {
    // Gives null while no sides are set or the local player is unknown; callers must handle that.
    // The camp is the negation of the local player's own IsPlayer, so the lookup works from either
    // side.
    const battle::PlayerManager* players = battle::PlayerItemManager::Instance().Players();
    if (players == nullptr || players->MyInfos() == nullptr) return nullptr;
    return players->GetPlayerInfosByCampAndIndex(!players->MyInfos()->IsPlayer, 0);
}

}  // namespace

// Returning true marks the key as taken; a key not listed here is left to the base class. A path
// changed after OnInit has no effect, since the widgets are already resolved.
bool UIWar::ConfigureField(const std::string& key, const nlohmann::json& value) {
    using platform::uifields::String;
    if (key == "ClockLbl")
        clockLblPath = String(key, value);
    else if (key == "OpponentNameLbl")
        opponentNameLblPath = String(key, value);
    else if (key == "FormPanelCtrl")
        formPanelPath = String(key, value);
    else if (key == "WarFormTutObj")
        warFormTutPath = String(key, value);
    else if (key == "WarTargetTutObj")
        warTargetTutPath = String(key, value);
    else if (key == "PauseBtn")
        pauseBtnPath = String(key, value);
    else if (key == "PauseIcon")
        pauseIconPath = String(key, value);
    else if (key == "PlayIcon")
        playIconPath = String(key, value);
    else if (key == "PausedObj")
        pausedObjPath = String(key, value);
    else if (key == "SpeedBtn")
        speedBtnPath = String(key, value);
    else if (key == "SpeedLbl")
        speedLblPath = String(key, value);
    else
        return UIBehaviour::ConfigureField(key, value);
    return true;
}

void UIWar::OnInit() {
    clockLbl = &RequireChild<platform::UILabel>(clockLblPath);
    opponentNameLbl = &RequireChild<platform::UILabel>(opponentNameLblPath);
    formPanelCtrl = &RequireChild<FormationPanelCtrl>(formPanelPath);
    warFormTutObj = &RequireChild(warFormTutPath);
    warTargetTutObj = &RequireChild(warTargetTutPath);
    pauseIcon = &RequireChild(pauseIconPath);
    playIcon = &RequireChild(playIconPath);
    pausedObj = &RequireChild(pausedObjPath);
    speedLbl = &RequireChild<platform::UILabel>(speedLblPath);
    // The button objects are kept besides their click handlers because RefreshPace hides them
    // whole during a replay.
    pauseBtn = &RequireChild(pauseBtnPath);
    speedBtn = &RequireChild(speedBtnPath);
    // The buttons die with the window.
    RequireChild<platform::UIButton>(pauseBtnPath).AddOnClick([this] { OnPauseBtnClick(); });
    RequireChild<platform::UIButton>(speedBtnPath).AddOnClick([this] { OnSpeedBtnClick(); });
}

// Goes through the selection rather than hiding the panel directly, so that no formation stays
// selected without its panel.
void UIWar::OnEscape() {
    battle::PlayerItemManager::Instance().UnSelectCurPlayerForItem();
}

// The comparison with this window matters: if another screen has been installed meanwhile, it
// stays in place.
void UIWar::OnDestroy() {
    // Never left behind as the battle screen, whoever destroys the window.
    if (battle::CommandItemHooks::Screen() == this) battle::CommandItemHooks::InstallScreen(nullptr);
    UIBehaviour::OnDestroy();
}

// Runs on every return to the window, so everything here must bear repeating. Without an opponent
// the name is blank.
void UIWar::OnEnable() {
    const battle::PlayerInfos* opponent = OpponentOfLocalPlayer();
    opponentNameLbl->SetText(opponent != nullptr ? opponent->Name : std::string());
    UpdateWarInfos();
    RefreshPace();
    ShowWarTargetTutorialOnce();
}

void UIWar::OnPauseBtnClick() {
    if (battle::WarManager* war = battle::WarManager::Instance()) war->SetWarPaused(!war->IsWarPaused());
    RefreshPace();
}

void UIWar::OnSpeedBtnClick() {
    if (battle::WarManager* war = battle::WarManager::Instance()) {
        const auto& scales = battle::WarManager::WAR_TIME_SCALES;
        const size_t count = std::size(scales);
        // Moves one entry on and wraps: with x1, x2, x4, x4 at index 2 gives (2 + 1) % 3 = 0, so
        // x1. An unlisted scale also goes to the first entry.
        size_t next = 0;
        for (size_t i = 0; i < count; ++i)
            if (scales[i] == war->WarTimeScale()) next = (i + 1) % count;
        war->SetWarTimeScale(scales[next]);
    }
    RefreshPace();
}

// Without a war manager this falls back to an unpaused battle at x1 with both buttons visible.
void UIWar::RefreshPace() {
    const battle::WarManager* war = battle::WarManager::Instance();
    const bool paused = war != nullptr && war->IsWarPaused();
    const bool replay = war != nullptr && war->IsReplay();
    pauseBtn->SetActive(!replay);
    speedBtn->SetActive(!replay);
    pauseIcon->SetActive(!paused);
    playIcon->SetActive(paused);
    pausedObj->SetActive(paused);
    speedLbl->SetText("x" + std::to_string(war != nullptr ? war->WarTimeScale() : 1));
}

// Counted once per battle: the window comes up again whenever a window above it closes.
void UIWar::ShowWarTargetTutorialOnce() {
    if (warTargetTutChecked) return;
    // Set before the checks below, so that the outcome of the first showing holds for this
    // window's lifetime, whether or not the hint came up.
    warTargetTutChecked = true;
    // A replay is someone else's battle: no hint for the viewer, and none of theirs used up.
    const battle::WarManager* war = battle::WarManager::Instance();
    if (war != nullptr && war->IsReplay()) return;
    progress::UserInfos& user = progress::UserInfos::Instance();
    // With a limit of 2, a stored status of 0 or 1 shows the hint and raises the count, while 2
    // stops here.
    if (user.GetTutorialStatus(progress::TutorialStep::WAR_TARGET) > DISPLAY_WAR_TARGET_TUTORIAL_TIMES - 1)
        return;
    warTargetTutObj->SetActive(true);
    user.IncrTutorialStatus(progress::TutorialStep::WAR_TARGET);
}

void UIWar::UpdateWarInfos() {
    const int32_t tick = battle::TickManager::Instance().CurTick();
    const int32_t secs = battle::WarUtils::ConvertTicksToSecs(WAR_LIMIT_TICKS - tick);
    // The colour is set once, on the first update with 30 seconds or less left; at 31 the label
    // still has its template colour. The flag spares later ticks from setting it again.
    if (!isClockRed && secs <= RED_CLOCK_TEXT_SECS) {
        clockLbl->SetColor(RED_CLOCK_COLOR);
        isClockRed = true;
    }
    clockLbl->SetText(battle::WarUtils::GetTimeStrFromTotalSecs(secs));
}

void UIWar::ShowFormPanel(battle::PlayerItem_Formation* playerForItem) {
    formPanelCtrl->ShowForCMD(playerForItem);
}

void UIWar::HideFormPanel() {
    // The hint belongs to the panel, so every way of hiding the panel through this window takes
    // the hint along.
    HideFormTutorial();
    formPanelCtrl->Hide();
}

// The hint stays up until HideFormTutorial or HideFormPanel puts it away.
void UIWar::ShowFormTutorial() {
    warFormTutObj->SetActive(true);
}

void UIWar::HideFormTutorial() {
    // Hiding is asked for on each unselection, mostly with no hint up; the check then leaves the
    // object alone.
    if (warFormTutObj->ActiveSelf()) warFormTutObj->SetActive(false);
}

}  // namespace screens
