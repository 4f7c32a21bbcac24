#include "app/Autoplay.h"

#include <fmt/format.h>

#include <cstdio>

#include "app/DriverScript.h"
#include "app/GameDriver.h"
#include "app/GameScenes.h"
#include "app/GameStateDump.h"
#include "battle/TickManager.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/SceneManager.h"
#include "progress/UGCInfos.h"

namespace app {
namespace {

// The session as script steps. The tap targets are the result window's quit button and the
// main menu's fight and campaign buttons, by their object paths under the window manager.
constexpr const char* CONTENT = "UIRoot/UICamera/ContentRoot/";
constexpr const char* RESULT_WINDOW = "UIWarResult";
constexpr const char* RESULT_QUIT = "UIWarResult/QuitBtn";
constexpr const char* MENU_FIGHT = "UIWarSceneSelect/FightBtn";
constexpr const char* MENU_CAMPAIGN = "UIWarSceneSelect/CampaignBtn";
// A battle lasts at most 1050 ticks of five frames, and its ending 2.5 seconds.
constexpr int32_t BATTLE_FRAME_LIMIT = 1050 * 5 + 200;

std::string SessionScript() {
    auto battle = [] {
        return fmt::format(
            R"({{"step": "waitUntil", "scene": "{0}", "frames": 600}},
               {{"step": "waitUntil", "window": "{1}", "frames": {2}}},
               {{"step": "wait", "frames": 75}},
               {{"step": "tap", "path": "{3}{4}"}},
               {{"step": "waitUntil", "scene": "{5}", "frames": 600}},
               {{"step": "wait", "frames": 15}})",
            GameScenes::WAR_SCENE, RESULT_WINDOW, BATTLE_FRAME_LIMIT, CONTENT, RESULT_QUIT,
            GameScenes::MAIN_MENU_SCENE);
    };
    return fmt::format(
        R"([{0}, {{"step": "tap", "path": "{1}{2}"}}, {3}, {{"step": "tap", "path": "{1}{4}"}}, {5}])",
        battle(), CONTENT, MENU_FIGHT, battle(), MENU_CAMPAIGN, battle());
}

}  // namespace

Autoplay::Autoplay(platform::Engine& engine, GameDriver& driver) : engine_(engine), driver_(driver) {
    driver_.Append(DriverScript::Parse(SessionScript(), "the autoplay session"));
}

void Autoplay::AfterFrame() {
    const bool inBattle = engine_.Scene().ActiveSceneName() == GameScenes::WAR_SCENE;
    if (inBattle && !inBattle_) OnBattleStarted();
    inBattle_ = inBattle;
    const bool resultShown = inBattle && GameStateDump::TopWindowName() == RESULT_WINDOW;
    if (resultShown && !resultShown_) OnResultShown();
    resultShown_ = resultShown;
}

void Autoplay::OnBattleStarted() {
    const auto& ugc = progress::UGCInfos::Instance();
    start_ = {engine_.Clock().FrameCount(), ugc.GetGold(), ugc.GetGem(), ugc.GetTrophies()};
    // PLACEHOLDER until the war lifecycle lands: its player-side AI slot (playerGlobalAI) is
    // switched on here for the battle, so the player's formations are commanded through the
    // same command road as the opponent's.
}

void Autoplay::OnResultShown() {
    const auto& ugc = progress::UGCInfos::Instance();
    // PLACEHOLDER until the war lifecycle lands: the battle's type and result come from it.
    const std::string line = fmt::format(
        "battle {}: ticks {}, frames {}, trophies {:+}, gold {:+}, gems {:+}", summaries_.size() + 1,
        battle::TickManager::Instance().CurTick(), engine_.Clock().FrameCount() - start_.frame,
        ugc.GetTrophies() - start_.trophies, ugc.GetGold() - start_.gold, ugc.GetGem() - start_.gems);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    summaries_.push_back(line);
}

}  // namespace app
