/*
 * Fixes the number of each tint colour and registers the name table through which generic enum
 * code finds it.
 */
#pragma once
// The nine troop tint colours (ColorManager's TROOP_COLOR_TYPE), named by troop records.
#include "data/EnumNames.h"

namespace data {

enum class TroopColorType : int32_t {
    BLACK = 0,
    RED = 1,
    TAN = 2,
    BLUE = 3,
    GREEN = 4,
    YELLOW = 5,
    PURPLE = 6,
    BROWN = 7,
    PINK = 8,
};

// An enumerator added above needs its entry here too, or authored rows cannot name it and its byte
// has no name.
inline constexpr EnumEntry<TroopColorType> kTroopColorTypeNames[] = {
    {"BLACK", TroopColorType::BLACK},   {"RED", TroopColorType::RED},     {"TAN", TroopColorType::TAN},
    {"BLUE", TroopColorType::BLUE},     {"GREEN", TroopColorType::GREEN}, {"YELLOW", TroopColorType::YELLOW},
    {"PURPLE", TroopColorType::PURPLE}, {"BROWN", TroopColorType::BROWN}, {"PINK", TroopColorType::PINK},
};
template <>
inline constexpr std::span<const EnumEntry<TroopColorType>> kEnumEntries<TroopColorType> =
    kTroopColorTypeNames;

}  // namespace data
