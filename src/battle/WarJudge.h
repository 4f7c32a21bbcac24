#pragma once
// Decides, once per tick and after both sides' formations have moved, whether the war is over,
// and tracks how much of the war time has passed. One per war, made while the war loads and
// dropped at its end; it reads the formation manager's side lists and the local player's side
// and writes the war's result, all of which must outlive it. It never applies the result.
// Main thread only.
#include <cstdint>

#include "battle/FormationManager.h"
#include "battle/PlayerManager.h"
#include "battle/WarResult.h"

namespace battle {

class WarJudge {
public:
    // The war lifecycle's time limit, in seconds.
    static constexpr int32_t DEFAULT_WAR_LIMIT_SECS = 210;

    // `timeLimit` in seconds, at least 1 (std::invalid_argument otherwise).
    WarJudge(int32_t timeLimit, const FormationManager& formationManager, const PlayerManager& playerManager,
             WarResult& warResult);

    float WarProgress() const { return warProgress; }
    int32_t EndTick() const { return endTick; }

    // The share of the war time passed at `tick`, 0..1.
    void UpdateWarProgress(int32_t tick);
    // True when the war has a result at `tick`: a side without formations, or the time limit.
    bool JudgeWar(int32_t tick);

private:
    float warProgress = 0.0f;
    int32_t endTick;
    const FormationManager& formationManager;
    const PlayerManager& playerManager;
    WarResult& warResult;
};

}  // namespace battle
