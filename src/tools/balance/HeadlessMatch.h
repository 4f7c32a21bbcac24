#pragma once
// One battle of the win matrix through the war's own order of work (battle/war), both sides
// under the side AI, ticks without frames: the production battle, only faster. Needs the battle
// tables loaded (LoadBattleTables); one battle at a time (the managers are process-wide), main
// thread only.
#include "tools/balance/WinMatrix.h"

namespace tools {

// Troops, commanders, shapes, bullets, AI marks and the random table from the resources.
void LoadBattleTables();
MatchResult RunHeadlessMatch(const MatchBattle& battle);

}  // namespace tools
