#pragma once
// The battle's shared grid helpers and game-wide constants: direction tables for facing and for
// checking the way ahead, distances and segment tests, facing rotations about the view axis z,
// tick/time conversions and the string encoding of every data file and saved record.
// Stateless apart from GetRandomOrientationkey, which draws from the battle sequence of
// core::MyRandom and so may only be called from the battle rules, in their documented order.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "battle/geometry/WarPos.h"
#include "battle/geometry/WarRect.h"
#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"
#include "core/E2SctInt.h"
#include "platform/Math.h"

namespace battle {

// The cells, relative to a mover, tested before a step in each direction, keyed by orientation
// key (10 x row sign + column sign). The first cell is the one straight ahead.
class MovementCheckPoints {
public:
    // Throws std::out_of_range for a value that is not one of the nine keys.
    std::span<const WarPos> operator[](int32_t orientationKey) const;
    bool Contains(int32_t orientationKey) const;
};

class WarUtils {
public:
    // Orientation indices; the first four are the main facings.
    static constexpr int32_t ORIENTATION_INDEX_LEFT = 0;
    static constexpr int32_t ORIENTATION_INDEX_UP = 1;
    static constexpr int32_t ORIENTATION_INDEX_RIGHT = 2;
    static constexpr int32_t ORIENTATION_INDEX_DOWN = 3;
    static constexpr int32_t ORIENTATION_INDEX_LEFT_UP = 4;
    static constexpr int32_t ORIENTATION_INDEX_RIGHT_UP = 5;
    static constexpr int32_t ORIENTATION_INDEX_RIGHT_DOWN = 6;
    static constexpr int32_t ORIENTATION_INDEX_LEFT_DOWN = 7;

    static constexpr std::array<WarPos, 4> FOUR_ORIENTATION_REFS_DIRS{WarPos(0, -1), WarPos(-1, 0),
                                                                      WarPos(0, 1), WarPos(1, 0)};
    static constexpr std::array<WarPos, 8> EIGHT_ORIENTATION_REFS_DIRS{
        WarPos(0, -1),  WarPos(-1, 0), WarPos(0, 1), WarPos(1, 0),
        WarPos(-1, -1), WarPos(-1, 1), WarPos(1, 1), WarPos(1, -1)};
    // Facing angles in degrees of the four main directions; angle 0 faces up the screen.
    static constexpr std::array<float, 4> FOUR_ORIENTATION_REFS_EULER{90.0f, 0.0f, -90.0f, 180.0f};
    // Built from FOUR_ORIENTATION_REFS_EULER at start-up; do not read it from another static initialiser.
    static const std::array<platform::Quat, 4> FOUR_ORIENTATION_REFS_QUATERNION;
    // The plane vector of facing angle 0.
    static constexpr platform::Vec2 ZERO_DIRECTION{0.0f, 1.0f};

    static constexpr MovementCheckPoints MovementCheckPointListDict{};
    // The mover itself, then its four neighbours, then the four diagonals.
    static constexpr std::array<WarPos, 9> FORM_GROUP_MOVEMENT_CHECK_POINTS{
        WarPos(0, 0),   WarPos(0, -1), WarPos(0, 1), WarPos(-1, 0), WarPos(1, 0),
        WarPos(-1, -1), WarPos(-1, 1), WarPos(1, 1), WarPos(1, -1)};

    static constexpr int32_t FORMATION_COUNT_PER_CMD = 8;
    static constexpr int32_t DEFAULT_INIT_FORMATION_INDEX = 4;
    static constexpr int32_t LOOSE_SQUARE_FORMATION_INDEX = 5;
    static constexpr int32_t LEFT_WEDGE_FORMATION_INDEX = 6;
    static constexpr int32_t RIGHT_WEDGE_FORMATION_INDEX = 7;
    static constexpr int32_t MAX_LEN_OF_FORMATION_EDGE = 7;
    static constexpr int32_t HALF_MAX_LEN_OF_FORMATION_EDGE = 3;
    static constexpr float TOTAL_FP_WEIGHT_FOR_FORMATION = 1.2f;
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
    static constexpr int32_t DRAVEL_SLOT_COUNT = 9;
    static constexpr int32_t MAX_LEVEL_INDEX = 8;
    static constexpr int32_t PLAYER_NAME_CHARACTER_LIMIT = 20;
    static constexpr int32_t TROPHIES_TO_FINISH_TASK_1 = 3;
    static constexpr int32_t TROPHIES_TO_FINISH_TASK_2 = 6;
    static constexpr int32_t MAX_VERT_COUNT_FOR_MESH = 65000;
    static constexpr int32_t BLOCKED_MARK_CODE_BY_OTHER_FORM = 0;
    static constexpr int32_t BLOCKED_MARK_CODE_BY_MULTI_FRIENDS = 1;
    static constexpr int32_t BLOCKED_MARK_CODE_BY_STANDING_FRIEND = 2;
    static constexpr int32_t BLOCKED_MARK_CODE_BY_MOVING_FRIEND = 3;
    static constexpr int32_t BLOCKED_MARK_CODE_NOTHING = 4;
    static constexpr int32_t PATH_SECTION_CODE_NO_RECORD = 0;
    static constexpr int32_t PATH_SECTION_CODE_ACTIVE = 1;
    static constexpr int32_t PATH_SECTION_CODE_NO_WAY = 2;

    // Presentation timings and sizes; durations in seconds.
    static constexpr float INPUT_CONFIRM_EFFECT_DURATION = 0.6f;
    static constexpr float INPUT_CONFIRM_EFFECT_SCALE = 4.0f;
    static constexpr float UNIT_ATK_EFFECT_DEFAULT_LIVE = 0.5f;
    static constexpr float UNIT_ATK_EFFECT_DEFAULT_SCALE_X = 3.2f;
    static constexpr float UNIT_ATK_EFFECT_DEFAULT_SCALE_Y = 0.8f;
    static constexpr float LIVE_BAR_DANGER_FATOR = 0.32f;
    static constexpr float UI_NUM_DISPLAY_ANIM_INTERVAL = 0.4f;
    static constexpr int32_t UI_NUM_DISPLAY_ANIM_MAX_FRAMES = 10;

    // Depth along the view axis; smaller is nearer the camera and drawn over larger.
    static constexpr float WAR_TUTORIAL_EFFECT_POS_Z = 56.5f;
    static constexpr float INPUT_CONFIRM_EFFECT_POS_Z = 57.0f;
    static constexpr float FORM_PARTICLE_POS_Z = 57.1f;
    static constexpr float FORMATION_DISMISS_EFFECT_POS_Z = 57.3f;
    static constexpr float NORMAL_ATK_EFFECT_PARTICLES_POS_Z = 57.4f;
    static constexpr float BULLET_POS_Z = 57.55f;
    static constexpr float BULLET_BOOM_POS_Z = 57.6f;
    static constexpr float WARBASE_WORLD_POS_Z = 57.65f;
    static constexpr float TROOP_WORLD_POS_Z = 57.7f;
    static constexpr float TROOP_FLEE_POS_Z = 57.75f;
    static constexpr float CMD_LIVE_BAR_WORLD_POS_Z = 57.82f;
    static constexpr float CMD_BG_WORLD_POS_Z = 57.83f;
    static constexpr float TARGET_LINE_WORLD_POS_Z = 57.85f;
    static constexpr float UNIT_BG_WORLD_POS_Z = 57.9f;
    static constexpr float FORMATION_WORLD_POS_Z = 57.95f;
    static constexpr float TROOPS_DEAD_PARTICLES_POS_Z = 59.0f;
    static constexpr float WARSCENE_ENV_MAT_POS_Z = 59.9f;
    static constexpr float WARSCENE_BASE_POS_Z = 60.0f;

    // Economy tables, indexed by commander level index 0..MAX_LEVEL_INDEX. Cost entry 0 unlocks a
    // commander and entry k upgrades it from level index k - 1 to k; gold entry clamp(slots, 1, 8)
    // recruits the next army slot. Rewards are paid per formation after a battle. Each entry keeps
    // its own fixed mask, so no plain price or reward sits in memory.
    static constexpr size_t LEVEL_TABLE_SIZE = MAX_LEVEL_INDEX + 1;
    static constexpr std::array<core::E2SctInt, LEVEL_TABLE_SIZE> COINS_COST_REFS_LEVELS{{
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
    static constexpr std::array<core::E2SctInt, LEVEL_TABLE_SIZE> DIAMONDS_COST_REFS_LEVELS{{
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
    static constexpr std::array<core::E2SctInt, LEVEL_TABLE_SIZE> COINS_REWARDS_REFS_LEVELS{{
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
    static constexpr std::array<core::E2SctInt, LEVEL_TABLE_SIZE> DIAMONDS_REWARDS_REFS_LEVELS{{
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
    // Gems paid for each finished trophy task.
    static constexpr core::E2SctInt TASK_REWARDS_DIAMONDS{0x4F52AB45, 10};

    // --- Distances and segments ---

    // checkPos2 only when it is strictly nearer targetPos (grid distance); a tie keeps checkPos1.
    static WarPos GetNearestPosToTarget(WarPos targetPos, WarPos checkPos1, WarPos checkPos2);
    // Whether the closed segments share a point. Each segment's ends must lie on opposite sides
    // of (or on) the other's line, and their bounding boxes must overlap or touch.
    static bool CheckIsTwoSegmentsIntersect(WarPos s1p1, WarPos s1p2, WarPos s2p1, WarPos s2p2);
    // Whether the two plane directions are at most 90 degrees apart.
    static bool CheckIfIsNotObtuseAngle(int32_t row0, int32_t col0, int32_t row1, int32_t col1);

    // --- Directions and facing ---

    // The main direction nearest the step; a diagonal goes to the column side (RIGHT or LEFT),
    // a zero step gives LEFT.
    static int32_t GetOrientationIndex(WarPos dir);
    // 10 x clamp(row, -1, 1) + clamp(col, -1, 1).
    static int32_t GetOrientationKey(WarPos dir);
    static int32_t GetOrientationKey(WarPos curPos, WarPos targetPos);
    // Two battle draws, row sign first; 0 (no step) is a possible result.
    static int32_t GetRandomOrientationkey();

    // Turn about the view axis by `eulerAngles` degrees, in single precision.
    static platform::Quat GetQuaternionByEulerAngles(float eulerAngles);
    // The facing that looks along the plane vector; a zero vector gives the identity.
    static platform::Quat GetQuaternionByDir(platform::Vec2 dirVec);
    static platform::Quat GetQuaternionByDir(WarPos dir);
    // Throws std::out_of_range outside 0..3.
    static platform::Quat GetQuaternionByOrientationIndex(int32_t orientationIndex);

    // --- Time ---

    // Whole seconds, rounded up: 1 tick is 1 second, 10 ticks are 2.
    static int32_t ConvertTicksToSecs(int32_t ticks);
    // "m:ss"; 210 gives "3:30".
    static std::string GetTimeStrFromTotalSecs(int32_t totalSecs);
    static std::string GetTimeStrFromTicks(int32_t ticks);
    // tick / 2 + 1, truncating toward zero.
    static int32_t CalHalfTick(int32_t tick);

    // "{0} {1}" from the localised unit name and the localised "CENTURY". The caller passes the
    // UI toolkit's lookup by key, which the battle code may not reach itself.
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
