#pragma once
// Takes a war's replay from the war itself once its ticks are over (the result set, or the war
// quit during play) and before it is cleared: the sides from its players, the start and the AI
// stream from its order of work, every tick's notification list and check value from the tick
// engine's records and the state digests the war kept. Recording costs the battle nothing per
// tick beyond the digest: the tick engine records its lists and check values anyway. Stateless.
#include <cstdint>
#include <string>

#include "battle/replay/WarReplay.h"

namespace battle {

class WarSteps;

struct ReplayOrigin {
    std::string gameVersion;
    int32_t battleType = 0;
    int32_t campaignLevel = 0;
};

class ReplayRecorder {
public:
    // The war must be loaded and must have kept its digests (WarSteps::SetRecording).
    static WarReplay Record(const WarSteps& war, const ReplayOrigin& origin);
};

}  // namespace battle
