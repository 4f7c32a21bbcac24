#pragma once
// The battle-only constants and helpers: rule constants, the per-formation rewards of a battle,
// tick/time conversions, the squad name and the string encoding of records. It derives the grid's
// direction tables and geometry (core::WarGrid) and the world depths and presentation timings
// (WarViewConstants), so every documented WarUtils name is reachable here while each lives in
// one place. Stateless apart from GetRandomOrientationkey, which draws from the battle sequence
// of core::MyRandom and so may only be called from the battle rules, in their documented order.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "battle/WarViewConstants.h"
#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"
#include "core/E2SctInt.h"
#include "core/grid/WarGrid.h"
#include "core/grid/WarPos.h"
#include "data/DataLimits.h"

namespace battle {

class WarUtils : public core::WarGrid, public WarViewConstants {
public:
    static constexpr int32_t FORMATION_DEPLOYMENT_INTERVAL_SECS = 30;
    static constexpr int32_t LEVEL_1_CMD_PF_LEVEL = 8;
    static constexpr int32_t BE_KNOCKED_DIST = 2;
    static constexpr int32_t BE_KNOCKED_USED_TICK = 1;
    static constexpr int32_t HALF_BE_KNOCKED_USED_TICK = 1;
    static constexpr int32_t MAX_CHECK_ATK_ITEMS_COUNT_PER_TIME = 8;
    static constexpr int32_t SELF_ATK_SEARCHING_RANGE = 2;
    static constexpr int32_t MIN_LONG_RANGE_UNIT_ATTACK_RANGE = 3;
    static constexpr int32_t MAX_LONG_RANGE_UNIT_ATTACK_RANGE = 8;
    static constexpr int32_t FASTEST_MOVEMENT_SPEED = 2;
    static constexpr int32_t SLOWEST_MOVEMENT_SPEED = 8;
    static constexpr int32_t EXPECT_MIN_TARGET_TICK_OFFSET = 0;
    static constexpr int32_t BLOCKED_MARK_CODE_BY_OTHER_FORM = 0;
    static constexpr int32_t BLOCKED_MARK_CODE_BY_MULTI_FRIENDS = 1;
    static constexpr int32_t BLOCKED_MARK_CODE_BY_STANDING_FRIEND = 2;
    static constexpr int32_t BLOCKED_MARK_CODE_BY_MOVING_FRIEND = 3;
    static constexpr int32_t BLOCKED_MARK_CODE_NOTHING = 4;
    static constexpr int32_t PATH_SECTION_CODE_NO_RECORD = 0;
    static constexpr int32_t PATH_SECTION_CODE_ACTIVE = 1;
    static constexpr int32_t PATH_SECTION_CODE_NO_WAY = 2;

    // Rewards paid per formation after a battle, indexed by commander level index
    // 0..data::MAX_LEVEL_INDEX. Each entry keeps its own fixed mask, so no plain reward sits in
    // memory (the prices are progress's EconomyTables).
    static constexpr std::array<core::E2SctInt, data::LEVEL_COUNT> COINS_REWARDS_REFS_LEVELS{{
        core::E2SctInt(0x48A2B5BB, 50),
        core::E2SctInt(0x6A0EAF1E, 100),
        core::E2SctInt(0x1DB9B5DE, 150),
        core::E2SctInt(0x5F291476, 200),
        core::E2SctInt(0x00DB105F, 250),
        core::E2SctInt(0x7849BEAD, 300),
        core::E2SctInt(0x3A41CC78, 350),
        core::E2SctInt(0x334079ED, 400),
        core::E2SctInt(0x4FC8E002, 450),
    }};
    static constexpr std::array<core::E2SctInt, data::LEVEL_COUNT> DIAMONDS_REWARDS_REFS_LEVELS{{
        core::E2SctInt(0x7E7442AB, 2),
        core::E2SctInt(0x5E94359E, 4),
        core::E2SctInt(0x447D39E6, 6),
        core::E2SctInt(0x61E91949, 8),
        core::E2SctInt(0x74337118, 10),
        core::E2SctInt(0x0B71770D, 12),
        core::E2SctInt(0x11990B64, 14),
        core::E2SctInt(0x5E50914E, 16),
        core::E2SctInt(0x17AC25D7, 18),
    }};

    // Two battle draws, row sign first; 0 (no step) is a possible result.
    static int32_t GetRandomOrientationkey();

    // --- Time ---

    // Whole seconds, rounded up: 1 tick is 1 second, 10 ticks are 2.
    static int32_t ConvertTicksToSecs(int32_t ticks);
    // "m:ss"; 210 gives "3:30".
    static std::string GetTimeStrFromTotalSecs(int32_t totalSecs);
    static std::string GetTimeStrFromTicks(int32_t ticks);
    // tick / 2 + 1, truncating toward zero.
    static int32_t CalHalfTick(int32_t tick);

    // "{0} {1}" from the localised unit name and the localised "CENTURY". The format is looked up
    // too, since Chinese joins the two without a space. The caller passes the UI toolkit's lookup
    // by key, which the battle code may not reach itself.
    static constexpr std::string_view SQUAD_NAME_FORMAT = "{0} {1}";
    static std::string GetSquadName(std::string_view unitName,
                                    const std::function<std::string(std::string_view)>& localise);

    // --- Strings in data files and records (UTF-16LE on disk, UTF-8 in memory) ---

    // The UTF-16 code units as little-endian bytes: no terminator, no byte-order mark.
    static std::vector<uint8_t> GetBytesFromString(std::string_view str);
    // The inverse; an odd byte count throws core::DataError.
    static std::string GetStringFromBytes(std::span<const uint8_t> bytes);
    // -1 alone for the empty string, else the byte count and the bytes.
    static void SerializeString(core::BinaryWriter& writer, std::string_view str);
    // Reads what SerializeString wrote; counts -1 and 0 both give "". Bad counts throw
    // core::DataError naming `field`.
    static std::string DeserializeBytesToString(core::BinaryReader& reader, std::string_view field);
};

}  // namespace battle
