/*
 * Fixes the numbers of the projectile kinds and strike modes and ties each to its spelling, so the
 * shared lookups in data/EnumNames.h can translate both ways. Each enumeration has an array of
 * entries, and its kEnumEntries specialisation is what leads EnumFromName and EnumName to that
 * array.
 */
#pragma once
// Projectile kinds (one byte in "DB/BL"), named by troop and commander records.
#include "data/EnumNames.h"

namespace data {

// Stored data holds these numbers, so renumbering a kind changes the meaning of existing records.
// A new kind needs an entry in the table below as well; without one EnumFromName cannot find it
// and EnumLabel prints its number.
enum class BulletType : int32_t {
    NORMAL_SINGLE = 0,
    NORMAL_SINGLE_ARROW_T_BOW = 1,
    NORMAL_RANGE_ARROW_T_CAR = 2,
    NORMAL_SINGLE_ARROW_CMD_R = 3,
    NORMAL_SINGLE_ARROW_CMD_W = 4,
    NORMAL_SINGLE_DAGGER_T = 5,
    NORMAL_SINGLE_DAGGER_CMD_1 = 6,
    NORMAL_SINGLE_DAGGER_CMD_2 = 7,
    NORMAL_RANGE_GRIDS_ROCK = 8,
    NORMAL_RANGE_GRIDS_WOLF = 9,
    NORMAL_RANGE_GRIDS_NECRO_P = 10,
    NORMAL_SINGLE_WITCH = 11,
    NORMAL_RANGE_GRIDS_NECRO_B = 12,
    NORMAL_SINGLE_HARP = 13,
    // Has a table entry too, so EnumFromName finds this name and returns 14 as its value.
    MAX_INT = 14,
};

inline constexpr EnumEntry<BulletType> kBulletTypeNames[] = {
    {"NORMAL_SINGLE", BulletType::NORMAL_SINGLE},
    {"NORMAL_SINGLE_ARROW_T_BOW", BulletType::NORMAL_SINGLE_ARROW_T_BOW},
    {"NORMAL_RANGE_ARROW_T_CAR", BulletType::NORMAL_RANGE_ARROW_T_CAR},
    {"NORMAL_SINGLE_ARROW_CMD_R", BulletType::NORMAL_SINGLE_ARROW_CMD_R},
    {"NORMAL_SINGLE_ARROW_CMD_W", BulletType::NORMAL_SINGLE_ARROW_CMD_W},
    {"NORMAL_SINGLE_DAGGER_T", BulletType::NORMAL_SINGLE_DAGGER_T},
    {"NORMAL_SINGLE_DAGGER_CMD_1", BulletType::NORMAL_SINGLE_DAGGER_CMD_1},
    {"NORMAL_SINGLE_DAGGER_CMD_2", BulletType::NORMAL_SINGLE_DAGGER_CMD_2},
    {"NORMAL_RANGE_GRIDS_ROCK", BulletType::NORMAL_RANGE_GRIDS_ROCK},
    {"NORMAL_RANGE_GRIDS_WOLF", BulletType::NORMAL_RANGE_GRIDS_WOLF},
    {"NORMAL_RANGE_GRIDS_NECRO_P", BulletType::NORMAL_RANGE_GRIDS_NECRO_P},
    {"NORMAL_SINGLE_WITCH", BulletType::NORMAL_SINGLE_WITCH},
    {"NORMAL_RANGE_GRIDS_NECRO_B", BulletType::NORMAL_RANGE_GRIDS_NECRO_B},
    {"NORMAL_SINGLE_HARP", BulletType::NORMAL_SINGLE_HARP},
    {"MAX_INT", BulletType::MAX_INT},
};
// Kept beside the enumeration so that code able to use BulletType also sees its table instead of
// the empty primary template.
template <>
inline constexpr std::span<const EnumEntry<BulletType>> kEnumEntries<BulletType> = kBulletTypeNames;

// How a bullet strikes: the first enemy in the target cell, every enemy in it, or every enemy
// within the damage radius of it. One byte in "DB/BL".
enum class BulletAttackType : int32_t { NORMAL_SINGLE = 0, SINGLE_GRID = 1, RANGE_GRIDS = 2 };

// NORMAL_SINGLE also occurs in the BulletType table; the template argument of the lookup decides
// which table is searched.
inline constexpr EnumEntry<BulletAttackType> kBulletAttackTypeNames[] = {
    {"NORMAL_SINGLE", BulletAttackType::NORMAL_SINGLE},
    {"SINGLE_GRID", BulletAttackType::SINGLE_GRID},
    {"RANGE_GRIDS", BulletAttackType::RANGE_GRIDS},
};
template <>
inline constexpr std::span<const EnumEntry<BulletAttackType>> kEnumEntries<BulletAttackType> =
    kBulletAttackTypeNames;

}  // namespace data
