/*
 * Gives troops and commanders one shared key type, with fixed numbers and a name for each kind.
 * The numbers separate the two groups, and the range checks at the end let each record class
 * accept only its own group when reading. The name table serves lookups by name, such as the
 * favourite targets of an authored troop row.
 */
#pragma once
// Troop kinds (1..12) and commander kinds (151..162); 0 is no kind. One byte in data files;
// the key of troop, commander, formation-shape, animation and icon records.
#include "data/EnumNames.h"

namespace data {

// These values are stored in data files, so renumbering one would change the meaning of existing
// records.
enum class TroopType : int32_t {
    DEFAULT = 0,
    SWORD = 1,
    DAGGER = 2,
    ARMOR_PIKE = 3,
    LONG_BOW = 4,
    CROSS_BOW = 5,
    CATAPULT = 6,
    BALLISTA = 7,
    MOUNTED_BOW = 8,
    MOUNTED_CROSS_BOW = 9,
    MOUNTED_ARMOR_LANCE = 10,
    MOUNTED_PIKE = 11,
    MOUNTED_HAMMER = 12,
    CMD_GLADIATOR_1 = 151,
    CMD_ARCHER_1 = 152,
    CMD_YATOU_1 = 153,
    CMD_DEFENDER_1 = 154,
    CMD_DWARF_1 = 155,
    CMD_NERD_1 = 156,
    CMD_HEAVY_WEAPON_1 = 157,
    CMD_NECROMANCER_1 = 158,
    CMD_SWORDSMAN_1 = 159,
    CMD_NIJASU_1 = 160,
    CMD_WITCH_1 = 161,
    CMD_HARP_1 = 162,
};

// Each enumerator needs one entry, spelled as authored rows write it.
inline constexpr EnumEntry<TroopType> kTroopTypeNames[] = {
    {"DEFAULT", TroopType::DEFAULT},
    {"SWORD", TroopType::SWORD},
    {"DAGGER", TroopType::DAGGER},
    {"ARMOR_PIKE", TroopType::ARMOR_PIKE},
    {"LONG_BOW", TroopType::LONG_BOW},
    {"CROSS_BOW", TroopType::CROSS_BOW},
    {"CATAPULT", TroopType::CATAPULT},
    {"BALLISTA", TroopType::BALLISTA},
    {"MOUNTED_BOW", TroopType::MOUNTED_BOW},
    {"MOUNTED_CROSS_BOW", TroopType::MOUNTED_CROSS_BOW},
    {"MOUNTED_ARMOR_LANCE", TroopType::MOUNTED_ARMOR_LANCE},
    {"MOUNTED_PIKE", TroopType::MOUNTED_PIKE},
    {"MOUNTED_HAMMER", TroopType::MOUNTED_HAMMER},
    {"CMD_GLADIATOR_1", TroopType::CMD_GLADIATOR_1},
    {"CMD_ARCHER_1", TroopType::CMD_ARCHER_1},
    {"CMD_YATOU_1", TroopType::CMD_YATOU_1},
    {"CMD_DEFENDER_1", TroopType::CMD_DEFENDER_1},
    {"CMD_DWARF_1", TroopType::CMD_DWARF_1},
    {"CMD_NERD_1", TroopType::CMD_NERD_1},
    {"CMD_HEAVY_WEAPON_1", TroopType::CMD_HEAVY_WEAPON_1},
    {"CMD_NECROMANCER_1", TroopType::CMD_NECROMANCER_1},
    {"CMD_SWORDSMAN_1", TroopType::CMD_SWORDSMAN_1},
    {"CMD_NIJASU_1", TroopType::CMD_NIJASU_1},
    {"CMD_WITCH_1", TroopType::CMD_WITCH_1},
    {"CMD_HARP_1", TroopType::CMD_HARP_1},
};
template <>
inline constexpr std::span<const EnumEntry<TroopType>> kEnumEntries<TroopType> = kTroopTypeNames;

// Works on the number, so it can test a value just cast from a raw byte: 0, 13 and 150 fail both
// checks. The bounds are literals and must be widened when a kind is added outside them.
constexpr bool IsTroopKind(TroopType t) {
    return EnumValue(t) >= 1 && EnumValue(t) <= 12;
}
constexpr bool IsCommanderKind(TroopType t) {
    return EnumValue(t) >= 151 && EnumValue(t) <= 162;
}

}  // namespace data
