#pragma once
// How a particle moves while it is alive. Compared for equality only; one byte in "DB/WP".
#include "data/EnumNames.h"

namespace presentation {

enum class WarParticleActionType : int32_t { NONE = 0, SHAKE = 1, FLY = 2, SCALE = 4 };

}  // namespace presentation

namespace data {

inline constexpr EnumEntry<presentation::WarParticleActionType> kWarParticleActionTypeNames[] = {
    {"NONE", presentation::WarParticleActionType::NONE},
    {"SHAKE", presentation::WarParticleActionType::SHAKE},
    {"FLY", presentation::WarParticleActionType::FLY},
    {"SCALE", presentation::WarParticleActionType::SCALE},
};
template <>
inline constexpr std::span<const EnumEntry<presentation::WarParticleActionType>>
    kEnumEntries<presentation::WarParticleActionType> = kWarParticleActionTypeNames;

}  // namespace data
