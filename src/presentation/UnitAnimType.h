#pragma once
// The three baked animations of a unit; int32 where stored.
#include "data/EnumNames.h"

namespace presentation {

enum class UnitAnimType : int32_t { IDLE = 0, RUN = 1, ATTACK = 2 };

inline constexpr int32_t UNIT_ANIM_TYPE_COUNT = 3;

}  // namespace presentation

namespace data {

inline constexpr EnumEntry<presentation::UnitAnimType> kUnitAnimTypeNames[] = {
    {"IDLE", presentation::UnitAnimType::IDLE},
    {"RUN", presentation::UnitAnimType::RUN},
    {"ATTACK", presentation::UnitAnimType::ATTACK},
};
template <>
inline constexpr std::span<const EnumEntry<presentation::UnitAnimType>>
    kEnumEntries<presentation::UnitAnimType> = kUnitAnimTypeNames;

}  // namespace data
