#pragma once
// A recorded battle played again through the war's own order of work (WarSteps): matched from
// the replay (start index, sides, the tutorial state it was fought in), loaded without side AIs
// (the recording holds their commands) and fed by a ReplayPeer. The war lifecycle uses Match for
// a watched replay and LoadNow to re-simulate to a seek target; Verify plays a whole replay
// headless and says whether it came out as recorded. The data tables must be loaded. One war
// at a time (the managers are process-wide), main thread only.
#include <cstdint>
#include <optional>
#include <string>

#include "battle/WarResultType.h"
#include "battle/replay/ReplayPeer.h"

namespace battle {

class IWarCameraCtrl;
class WarSteps;
struct WarReplay;

struct ReplayVerdict {
    // Ticks played and the result the battle came to.
    int32_t ticks = 0;
    WarResultType result = WarResultType::NONE;
    std::optional<ReplayPeer::Divergence> divergence;
    // The battle tables whose hashes differ from the recording's ("DB/TI, DB/F"), or empty.
    std::string changedTables;

    bool Verified() const { return !divergence.has_value(); }
    // "verified, 612 ticks, result PLAYER_WIN" or "diverges at tick 412: check value 37, recorded 512".
    std::string Describe() const;
};

class ReplayPlayback {
public:
    // Matching: the start position, the sides with their colours and the recorded tutorial state,
    // into a fresh `war`.
    static void Match(WarSteps& war, const WarReplay& replay);
    // Matching, the loading steps and the start of play at once, the peer attached after the
    // war's data are applied.
    static void LoadNow(WarSteps& war, const WarReplay& replay, ReplayPeer& peer, IWarCameraCtrl* camera,
                        float gameTime);
    // Headless ticks until tick `tick` has completed or the war has a result.
    static void RunTo(WarSteps& war, int32_t tick);
    // The whole replay headless, silent, stopping at the first divergence.
    static ReplayVerdict Verify(const WarReplay& replay);
};

}  // namespace battle
