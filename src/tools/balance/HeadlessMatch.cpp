/*
 * Plays one battle from seeding to clean-up and returns its result, end tick and survivors. The
 * war is set up in a fixed order (start position, players, armies, managers, battlefield), then
 * ticked until it reports an end. Results and the optional replay are read before the war is ended
 * and cleared.
 */
#include "tools/balance/HeadlessMatch.h"

#include <stdexcept>

#include "ai/WarGlobalAIs.h"
#include "battle/FormationManager.h"
#include "battle/PlayerManager.h"
#include "battle/WarJudge.h"
#include "battle/replay/ReplayRecorder.h"
#include "battle/war/WarSteps.h"
#include "core/MyCoroutineManager.h"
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

MatchResult RunHeadlessMatch(const MatchBattle& match) {
    return RunRecordedMatch(match, nullptr, {});
}

MatchResult RunRecordedMatch(const MatchBattle& match, battle::WarReplay* replay,
                             const battle::ReplayOrigin& origin) {
    // Seeding comes before the AIs and the war are built, so random draws during setup also start
    // from this match's seed.
    platform::EngineRandom::SeedAll(match.engineSeed);
    ai::WarGlobalAIs sideAIs;
    battle::WarSteps war(sideAIs, presentation::WarPresentation::Instance());

    // Matching: the start position and the two sides with their colours.
    war.StartAt(match.startIndex);
    // Recording is switched on before the first tick, and only when the caller wants a replay.
    war.SetRecording(replay != nullptr);
    battle::PlayerManager& players = war.Players();
    battle::PlayerInfos* me = players.CreateNewPlayer(battle::PlayerManager::MyId, true, true);
    battle::PlayerInfos* them = players.CreateNewPlayer(1, false, false);
    war.SetupSideColors();
    for (const auto& entry : match.playerArmy) me->FDataList.Add(entry);
    for (const auto& entry : match.opponentArmy) them->FDataList.Add(entry);

    core::MyCoroutineManager::Reset();
    war.ResetManagers();
    // The presentation clock gets the same fixed step as the tick loop, so its delta does not
    // depend on the speed of the machine.
    presentation::PresentationClock::Instance().SetDeltaTimeSource([] { return STEP_TIME; });
    war.CreateBattlefield(nullptr);
    war.ApplyWarDatas(true, true);
    war.ReadyToStart();
    war.StartPlay(0.0f);
    // The loop ends when the tick call returns true. The tick limit turns a battle that never ends
    // into an exception instead of a hang.
    while (!war.PlayTickWithoutFrames(STEP_TIME))
        if (war.CompletedTick() > MAX_TICKS)
            throw std::logic_error("a battle of the win matrix passed its time limit without a result");
    const auto& formations = battle::FormationManager::Instance();
    MatchResult result{war.Result()->warResultType, war.CompletedTick(),
                       formations.PlayerActivedFormationCount(), formations.OpponentActivedFormationCount()};
    if (replay != nullptr) *replay = battle::ReplayRecorder::Record(war, origin);
    war.EndPlay();
    war.Clear();
    // An empty function takes the fixed step out again, so it does not outlast the battle.
    presentation::PresentationClock::Instance().SetDeltaTimeSource({});
    return result;
}

}  // namespace tools
