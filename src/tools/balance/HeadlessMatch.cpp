#include "tools/balance/HeadlessMatch.h"

#include <stdexcept>

#include "ai/FormationAIDataManager.h"
#include "ai/WarGlobalAIs.h"
#include "battle/BulletsManager.h"
#include "battle/PlayerManager.h"
#include "battle/WarJudge.h"
#include "battle/war/WarSteps.h"
#include "core/MyCoroutineManager.h"
#include "core/MyRandom.h"
#include "data/FormationManager.h"
#include "data/TroopsManager.h"
#include "data/WarBaseManager.h"
#include "platform/EngineRandom.h"
#include "presentation/PresentationClock.h"
#include "presentation/WarPresentation.h"

namespace tools {
namespace {

// The war time of one tick's routine step: a 30-frame-a-second pace, as the game's default.
constexpr float STEP_TIME = 1.0f / 30.0f;
// Far beyond the judge's time limit: a battle still running then is a fault of the rules.
constexpr int32_t MAX_TICKS = 2 * battle::WarJudge::DEFAULT_WAR_LIMIT_SECS * 5;

}  // namespace

void LoadBattleTables() {
    data::TroopsManager::Instance().LoadDatas();
    data::WarBaseManager::Instance().LoadDatas();
    data::FormationManager::Instance().LoadDatas();
    battle::BulletsManager::Instance().LoadDatas();
    ai::FormationAIDataManager::Instance().LoadData();
    core::MyRandom::LoadSeeds();
}

MatchResult RunHeadlessMatch(const MatchBattle& match) {
    platform::EngineRandom::SeedAll(match.engineSeed);
    ai::WarGlobalAIs sideAIs;
    battle::WarSteps war(sideAIs, presentation::WarPresentation::Instance());

    // Matching: the start position and the two sides with their colours.
    core::MyRandom::ResetIndex(match.startIndex);
    battle::PlayerManager& players = war.Players();
    battle::PlayerInfos* me = players.CreateNewPlayer(battle::PlayerManager::MyId, true, true);
    battle::PlayerInfos* them = players.CreateNewPlayer(1, false, false);
    war.SetupSideColors();
    for (const auto& entry : match.playerArmy) me->FDataList.Add(entry);
    for (const auto& entry : match.opponentArmy) them->FDataList.Add(entry);

    core::MyCoroutineManager::Reset();
    war.ResetManagers();
    presentation::PresentationClock::Instance().SetDeltaTimeSource([] { return STEP_TIME; });
    war.CreateBattlefield(nullptr);
    war.ApplyWarDatas(true, true);
    war.ReadyToStart();
    war.StartPlay(0.0f);
    while (!war.PlayTickWithoutFrames(STEP_TIME))
        if (war.CompletedTick() > MAX_TICKS)
            throw std::logic_error("a battle of the win matrix passed its time limit without a result");
    MatchResult result{war.Result()->warResultType, war.CompletedTick()};
    war.EndPlay();
    war.Clear();
    presentation::PresentationClock::Instance().SetDeltaTimeSource({});
    return result;
}

}  // namespace tools
