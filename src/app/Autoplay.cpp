#include "app/Autoplay.h"

#include <fmt/format.h>

#include <cstdio>

#include "app/DriverScript.h"
#include "app/GameDriver.h"
#include "app/GameStateDump.h"
#include "battle/TickManager.h"
#include "battle/war/WarManager.h"
#include "platform/runtime/Engine.h"
#include "progress/UGCInfos.h"

namespace app {
namespace {

// The session as script steps. The tap targets are the result window's quit button and the
// main menu's fight and campaign buttons, by their object paths under the window manager.
constexpr const char* CONTENT = "UIRoot/UICamera/ContentRoot/";
constexpr const char* RESULT_QUIT = "UIWarResult/Panel/QuitBtn";
constexpr const char* MENU_FIGHT = "UIWarSceneSelect/Bottom/FightBtn";
constexpr const char* MENU_CAMPAIGN = "UIWarSceneSelect/Bottom/CampaignPanel/CampaignBtn";
// A battle lasts at most 1050 ticks of five frames, and its ending 2.5 seconds.
constexpr int32_t BATTLE_FRAME_LIMIT = 1050 * 5 + 200;

std::string SessionScript() {
    auto battle = [] {
        return fmt::format(
            R"({{"step": "waitUntil", "scene": "{0}", "frames": 600}},
               {{"step": "waitUntil", "warState": "WAR_RESULT", "frames": {1}}},
               {{"step": "wait", "frames": 75}},
               {{"step": "tap", "path": "{2}{3}"}},
               {{"step": "waitUntil", "scene": "{4}", "frames": 600}},
               {{"step": "waitUntil", "window": "UIWarSceneSelect", "frames": 600}},
               {{"step": "wait", "frames": 15}})",
            battle::WarManager::SCENE_NAME, BATTLE_FRAME_LIMIT, CONTENT, RESULT_QUIT,
            battle::WarManager::MAIN_MENU_SCENE_NAME);
    };
    return fmt::format(
        R"([{0}, {{"step": "tap", "path": "{1}{2}"}}, {0}, {{"step": "tap", "path": "{1}{3}"}}, {0}])",
        battle(), CONTENT, MENU_FIGHT, MENU_CAMPAIGN);
}

}  // namespace

Autoplay::Autoplay(platform::Engine& engine, GameDriver& driver) : engine_(engine), driver_(driver) {
    // The player's formations are commanded by a side AI in every battle of the session.
    battle::WarManager::SetPlayerSideAI(true);
    driver_.Append(DriverScript::Parse(SessionScript(), "the autoplay session"));
}

void Autoplay::AfterFrame() {
    const battle::WarManager* war = battle::WarManager::Instance();
    const bool inBattle = war != nullptr;
    if (inBattle && !inBattle_) OnBattleStarted();
    inBattle_ = inBattle;
    const bool resultShown = war != nullptr && war->State() == core::FSMState::WAR_RESULT;
    if (resultShown && !resultShown_) OnResultShown();
    resultShown_ = resultShown;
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
