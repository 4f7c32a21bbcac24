/*
 * Numbers the formation AI records and maps each number to its name through the shared
 * kEnumEntries lookup.
 */
#pragma once
// One formation AI record per shape (one byte in "DB/FAI").
#include "data/EnumNames.h"

namespace data {

// The values 0..7 cover the same range as a shape index below FORMATION_COUNT_PER_CMD, and stored
// bytes depend on them.
enum class FormationAIGroupType : int32_t {
    SINGLE_0 = 0,
    SINGLE_1 = 1,
    SINGLE_2 = 2,
    SINGLE_3 = 3,
    SINGLE_4 = 4,
    SINGLE_5 = 5,
    SINGLE_6 = 6,
    SINGLE_7 = 7,
};

// A value missing here would keep its number but could not be found by name.
inline constexpr EnumEntry<FormationAIGroupType> kFormationAIGroupTypeNames[] = {
    {"SINGLE_0", FormationAIGroupType::SINGLE_0}, {"SINGLE_1", FormationAIGroupType::SINGLE_1},
    {"SINGLE_2", FormationAIGroupType::SINGLE_2}, {"SINGLE_3", FormationAIGroupType::SINGLE_3},
    {"SINGLE_4", FormationAIGroupType::SINGLE_4}, {"SINGLE_5", FormationAIGroupType::SINGLE_5},
    {"SINGLE_6", FormationAIGroupType::SINGLE_6}, {"SINGLE_7", FormationAIGroupType::SINGLE_7},
};
template <>
inline constexpr std::span<const EnumEntry<FormationAIGroupType>> kEnumEntries<FormationAIGroupType> =
    kFormationAIGroupTypeNames;

}  // namespace data
