#include "app/Autoplay.h"

#include <fmt/format.h>

#include <cstdio>

#include "app/DriverScript.h"
#include "app/GameDriver.h"
#include "app/GameLoader.h"
#include "app/GameScenes.h"
#include "app/GameStateDump.h"
#include "battle/TickManager.h"
#include "battle/war/WarManager.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "progress/UGCInfos.h"

namespace app {
namespace {

// The tap targets, by their object paths under the window manager: the dialog's OK button, the
// main menu's fight and campaign buttons and the result window's continue button.
constexpr const char* CONTENT = "UIRoot/UICamera/ContentRoot/";
constexpr const char* MENU_FIGHT = "UIWarSceneSelect/Bottom/FightBtn";
constexpr const char* MENU_CAMPAIGN = "UIWarSceneSelect/Bottom/CampaignPanel/CampaignBtn";
constexpr const char* DIALOG_OK = "UIConfirmation/Panel/OKBtn";
constexpr const char* RESULT_CONTINUE = "UIWarResult/Panel/QuitBtn";
// The main menu's windows between battles, each tapped open and its window awaited in turn (the
// screens folder gets each one's picture), then closed again. A window whose figures count up
// has its picture taken again once they have.
struct TourStop {
    const char* button;
    const char* window;
    int32_t settleFrames = 0;
};
constexpr TourStop WINDOW_TOUR[] = {
    {"UIWarSceneSelect/Bottom/Army/Slot_0/ChangeBtn", "UICMDSelect"},
    {"UICMDSelect/Panel/CloseBtn", "UIWarSceneSelect"},
    {"UIWarSceneSelect/Bottom/Army/Slot_0/Frame", "UICMDDetails", 30},
    {"UICMDDetails/Panel/CloseBtn", "UIWarSceneSelect"},
    {"UIWarSceneSelect/TopRight/SettingsBtn", "UISettings"},
    {"UISettings/Panel/CreditsBtn", "UICredit"},
    {"UICredit/Panel/CloseBtn", "UISettings"},
    {"UISettings/Panel/CloseBtn", "UIWarSceneSelect"},
    {"UIWarSceneSelect/TopLeft/NamePlate", "UIPlayerNameSettings"},
    {"UIPlayerNameSettings/Panel/CloseBtn", "UIWarSceneSelect"},
};
// A battle lasts at most 1050 ticks of five frames, and its ending 2.5 seconds.
constexpr int32_t BATTLE_FRAME_LIMIT = 1050 * 5 + 200;
// Frames into play when a formation is selected for the shot of a battle under way.
constexpr int32_t SELECTION_SHOT_FRAME = 150;

}  // namespace

Autoplay::Autoplay(platform::Engine& engine, GameDriver& driver) : engine_(engine), driver_(driver) {
    // The player's formations are commanded by a side AI in every battle of the session.
    battle::WarManager::SetPlayerSideAI(true);
    AddBattle(nullptr, true);  // the tutorial battle, straight after the launch
    AddBattle(MENU_FIGHT, false);
    AddBattle(MENU_CAMPAIGN, false);
    AddWindowTour();
}

void Autoplay::Steps(std::string json) {
    driver_.Append(DriverScript::Parse(json, "the autoplay session"));
}

void Autoplay::AddBattle(const char* menuButton, bool showSelection) {
    if (menuButton != nullptr)
        phases_.push_back([this, menuButton] {
            Steps(fmt::format(R"([{{"step": "tap", "path": "{}{}"}}])", CONTENT, menuButton));
        });
    phases_.push_back([this] {
        Steps(fmt::format(R"([{{"step": "waitUntil", "scene": "{}", "frames": 600}},
                              {{"step": "waitUntil", "warState": "WAR_PLAY", "frames": 600}}])",
                          battle::WarManager::SCENE_NAME));
    });
    if (showSelection) {
        phases_.push_back([this] {
            Steps(fmt::format(R"([{{"step": "wait", "frames": {}}}, {{"step": "tapFormation", "id": 0}},
                                  {{"step": "wait", "frames": 2}}])",
                              SELECTION_SHOT_FRAME));
        });
        phases_.push_back([this] { driver_.RecordScreen("FormationSelected"); });
    }
    phases_.push_back([this] {
        Steps(fmt::format(R"([{{"step": "waitUntil", "warState": "WAR_RESULT", "frames": {}}},
                              {{"step": "wait", "frames": 75}}])",
                          BATTLE_FRAME_LIMIT));
    });
    phases_.push_back([this] {
        Steps(fmt::format(R"([{{"step": "tap", "path": "{}{}"}},
                              {{"step": "waitUntil", "scene": "{}", "frames": 600}},
                              {{"step": "waitUntil", "window": "UIWarSceneSelect", "frames": 600}},
                              {{"step": "wait", "frames": 15}}])",
                          CONTENT, RESULT_CONTINUE, battle::WarManager::MAIN_MENU_SCENE_NAME));
    });
}

void Autoplay::AddWindowTour() {
    phases_.push_back([this] {
        std::string steps;
        for (const TourStop& stop : WINDOW_TOUR) {
            steps += fmt::format(R"({}{{"step": "tap", "path": "{}{}"}},
                                    {{"step": "waitUntil", "window": "{}", "frames": 60}},
                                    {{"step": "wait", "frames": 3}})",
                                 steps.empty() ? "" : ",", CONTENT, stop.button, stop.window);
            if (stop.settleFrames > 0)
                steps += fmt::format(R"(, {{"step": "wait", "frames": {}}}, {{"step": "retakeScreen"}})",
                                     stop.settleFrames);
        }
        Steps("[" + steps + "]");
    });
}

bool Autoplay::Finished() const {
    return nextPhase_ == phases_.size() && driver_.StepsDone() &&
           static_cast<int32_t>(summaries_.size()) == SESSION_BATTLES;
}

void Autoplay::AfterFrame() {
    const battle::WarManager* war = battle::WarManager::Instance();
    const bool inBattle = war != nullptr;
    if (inBattle && !inBattle_) OnBattleStarted();
    inBattle_ = inBattle;
    const bool resultShown = war != nullptr && war->State() == core::FSMState::WAR_RESULT;
    if (resultShown && !resultShown_) OnResultShown();
    resultShown_ = resultShown;
    const GameLoader* loader = GameLoader::Instance();
    // A dialog the launch waits on (a store or a record set aside) is answered as a player would.
    if (loader != nullptr && loader->WaitsOnADialog() && driver_.StepsDone())
        Steps(fmt::format(R"([{{"step": "tap", "path": "{}{}"}}])", CONTENT, DIALOG_OK));
    // The next phase once the driver has done the last one's steps, and only after the launch.
    const bool launched = engine_.Scene().ActiveSceneName() != GameScenes::START_SCENE ||
                          (loader != nullptr && loader->HandedOver());
    while (launched && driver_.StepsDone() && nextPhase_ < phases_.size()) phases_[nextPhase_++]();
}

void Autoplay::OnBattleStarted() {
    const auto& ugc = progress::UGCInfos::Instance();
    start_ = {engine_.Clock().FrameCount(), ugc.GetGold(), ugc.GetGem(), ugc.GetTrophies()};
}

void Autoplay::OnResultShown() {
    const auto& ugc = progress::UGCInfos::Instance();
    const battle::WarManager& war = *battle::WarManager::Instance();
    const std::string line = fmt::format(
        "battle {}: type {}, result {}, ticks {}, frames {}, trophies {:+}, gold {:+}, gems {:+}",
        summaries_.size() + 1, war.BattleType(), GameStateDump::PlayerResultName(war.PlayerWarResult()),
        battle::TickManager::Instance().CurTick(), engine_.Clock().FrameCount() - start_.frame,
        ugc.GetTrophies() - start_.trophies, ugc.GetGold() - start_.gold, ugc.GetGem() - start_.gems);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    summaries_.push_back(line);
}

}  // namespace app
