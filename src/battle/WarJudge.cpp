/*
 * Ends a war when a side has no active formations left or when the time limit is reached. The
 * limit is turned into an end tick once, at construction, and both the progress share and the
 * verdict are measured against it. A verdict goes straight into the shared WarResult.
 */
#include "battle/WarJudge.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "battle/TickManager.h"
#include "platform/Profile.h"

namespace battle {
namespace {

// A limit below 1 is refused also because the end tick later serves as a divisor.
int32_t EndTickFor(int32_t timeLimit) {
    if (timeLimit < 1)
        throw std::invalid_argument(fmt::format("WarJudge: time limit of {} seconds", timeLimit));
    return timeLimit * TickManager::DEFAULT_TICKS_PER_SEC;
}

}  // namespace

WarJudge::WarJudge(int32_t timeLimit, const FormationManager& formationManager_,
                   const PlayerManager& playerManager_, WarResult& warResult_)
    : endTick(EndTickFor(timeLimit)),
      formationManager(formationManager_),
      playerManager(playerManager_),
      warResult(warResult_) {}

void WarJudge::UpdateWarProgress(int32_t tick) {
    warProgress = std::clamp(static_cast<float>(tick) / static_cast<float>(endTick), 0.0f, 1.0f);
}

bool WarJudge::JudgeWar(int32_t tick) {
    PROFILE_SCOPE("Tick.Judge");
    const int32_t playerCount = formationManager.PlayerActivedFormationCount();
    const int32_t opponentCount = formationManager.OpponentActivedFormationCount();
    // Tested before the time limit, so a side wiped out on the last tick still loses. With both
    // counts at 0, both flags are true and the result is a draw.
    if (playerCount < 1 || opponentCount < 1) {
        // Without a local record the local player is taken to be on the player's side, as id 0 is.
        const PlayerInfos* myInfos = playerManager.MyInfos();
        warResult.SetWarResult(playerCount < 1, opponentCount < 1, myInfos == nullptr || myInfos->IsPlayer);
        return true;
    }
    if (tick < endTick) return false;
    warProgress = 1.0f;
    warResult.SetDraw();
    return true;
}

}  // namespace battle
