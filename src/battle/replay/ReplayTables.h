#pragma once
// The table files a battle reads, and their hashes as a replay keeps them: the random table
// "DB/RS", troops, commanders, formation shapes, bullets and the AI's shape marks. A replay
// recorded over other tables may play out differently; the hashes say which table changed.
// The hashes are taken from the resources once per process (the tables do not change while
// it runs). Main thread only.
#include <string>
#include <vector>

#include "battle/replay/WarReplay.h"

namespace battle {

class ReplayTables {
public:
    // Hashes of the current resources, in a fixed order; a missing file hashes as 0.
    static const std::vector<ReplayTableHash>& Current();
    // The paths whose recorded hash differs from the current one (or is missing), comma-separated;
    // empty when every table matches.
    static std::string Changed(const WarReplay& replay);
};

}  // namespace battle
