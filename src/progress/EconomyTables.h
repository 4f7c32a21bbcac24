#pragma once
// The prices of the player's progress, indexed by commander level index 0..data::MAX_LEVEL_INDEX:
// cost entry 0 unlocks a commander and entry k upgrades it from level index k - 1 to k; gold entry
// clamp(slots, 1, 8) recruits the next army slot. Each entry keeps its own fixed mask, so no plain
// price sits in memory. The rewards a battle pays are the battle's (battle::WarUtils).
#include <array>

#include "core/E2SctInt.h"
#include "data/DataLimits.h"

namespace progress {

struct EconomyTables {
    static constexpr std::array<core::E2SctInt, data::LEVEL_COUNT> COINS_COST_REFS_LEVELS{{
        core::E2SctInt(0x11E2E7D5, 50),
        core::E2SctInt(0x6F9560DE, 200),
        core::E2SctInt(0x4D07BD89, 450),
        core::E2SctInt(0x45AC97CE, 2000),
        core::E2SctInt(0x530D72B4, 3000),
        core::E2SctInt(0x64E5D716, 7200),
        core::E2SctInt(0x469486D2, 10500),
        core::E2SctInt(0x6DC41C1F, 19200),
        core::E2SctInt(0x12FB470E, 28800),
    }};
    static constexpr std::array<core::E2SctInt, data::LEVEL_COUNT> DIAMONDS_COST_REFS_LEVELS{{
        core::E2SctInt(0x17FBA7A1, 1),
        core::E2SctInt(0x47BC8B63, 12),
        core::E2SctInt(0x1346C8BB, 24),
        core::E2SctInt(0x779722B3, 48),
        core::E2SctInt(0x3A47B26A, 70),
        core::E2SctInt(0x65F2CB4C, 180),
        core::E2SctInt(0x2787A3CD, 280),
        core::E2SctInt(0x6B84CFB9, 416),
        core::E2SctInt(0x74F5824D, 774),
    }};
    // Gems paid for each finished trophy task.
    static constexpr core::E2SctInt TASK_REWARDS_DIAMONDS{0x4F52AB45, 10};
};

}  // namespace progress
