/*
 * Plays a recording again by driving a WarSteps through its loading steps and then ticking it
 * without frames. LoadNow does its own matching, so the war passed to it must not have been
 * matched yet. Verify builds a private war and peer, ticks until the battle ends or first differs,
 * and copies its findings into the verdict before the war is cleared.
 */
#include "battle/replay/ReplayPlayback.h"

#include <fmt/format.h>

#include "battle/TickManager.h"
#include "battle/replay/ReplayTables.h"
#include "battle/replay/WarReplay.h"
#include "battle/war/WarHooks.h"
#include "battle/war/WarSteps.h"
#include "core/MyCoroutineManager.h"

namespace battle {
namespace {

// The war time of one tick's routine step when no frames pace it.
constexpr float STEP_TIME = TickManager::DEFAULT_TICK_INTERVAL;

}  // namespace

std::string ReplayVerdict::Describe() const {
    if (divergence) return "diverges at " + divergence->Describe();
    return fmt::format("verified, {} ticks, result {}", ticks, WarResultTypeName(result));
}

void ReplayPlayback::Match(WarSteps& war, const WarReplay& replay) {
    war.StartAt(replay.startIndex);
    replay.CreatePlayers(war.Players());
    war.SetupSideColors();
    war.ReplayWarTutorial(replay.warTutorialFinished);
}

void ReplayPlayback::LoadNow(WarSteps& war, const WarReplay& replay, ReplayPeer& peer, IWarCameraCtrl* camera,
                             float gameTime) {
    Match(war, replay);
    core::MyCoroutineManager::Reset();
    war.ResetManagers();
    war.CreateBattlefield(camera);
    // Both flags are off, as in WarManager's stepwise loading of a replay: the recorded commands
    // take the place of the AIs' decisions.
    war.ApplyWarDatas(false, false);
    peer.Attach();
    war.ReadyToStart();
    war.StartPlay(gameTime);
}

// Returns at once when `tick` is already behind the war; going back needs a new war, as
// WarManager::SeekReplay makes.
void ReplayPlayback::RunTo(WarSteps& war, int32_t tick) {
    while (war.CompletedTick() < tick && !war.HasResult()) war.PlayTickWithoutFrames(STEP_TIME);
}

ReplayVerdict ReplayPlayback::Verify(const WarReplay& replay) {
    WarSteps war(WarHooks::NoSideAIs(), WarHooks::SilentPresentation());
    ReplayPeer peer(replay, war);
    LoadNow(war, replay, peer, nullptr, 0.0f);
    // A quit battle's recording ends without a result; one tick more would be past its end.
    const int32_t last = replay.result == WarResultType::NONE ? replay.TickCount() : TickManager::MAX_TICK;
    // A battle quit after 412 ticks stops at exactly 412. One with a recorded result may run up to
    // MAX_TICK, so that a battle outlasting its recording shows as a divergence.
    while (war.CompletedTick() < last && !war.HasResult() && !peer.FirstDivergence())
        war.PlayTickWithoutFrames(STEP_TIME);
    if (!peer.FirstDivergence()) peer.Finish();
    ReplayVerdict verdict;
    verdict.ticks = war.CompletedTick();
    verdict.result = war.Result() ? war.Result()->warResultType : WarResultType::NONE;
    verdict.divergence = peer.FirstDivergence();
    verdict.changedTables = ReplayTables::Changed(replay);
    peer.Detach();
    war.Clear();
    return verdict;
}

}  // namespace battle
