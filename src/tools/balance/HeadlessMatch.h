#pragma once
// One battle of the win matrix through the war's own order of work (battle/war), both sides
// under the side AI, ticks without frames: the production battle, only faster. Needs the battle
// tables loaded (ai::BattleTables); one battle at a time (the managers are process-wide), main
// thread only.
#include "battle/replay/ReplayRecorder.h"
#include "tools/balance/WinMatrix.h"

namespace tools {

MatchResult RunHeadlessMatch(const MatchBattle& battle);
// The same battle, its replay taken into `replay` (when not null) before the war is cleared.
MatchResult RunRecordedMatch(const MatchBattle& battle, battle::WarReplay* replay,
                             const battle::ReplayOrigin& origin);

}  // namespace tools
