#pragma once
// Which clip of the particle sprite sheet an effect shows. It is made from the same value list as
// data::WarParticleType (the effect kinds) and its name table is derived from that one, so the two
// cannot drift apart. One byte in "DB/WP", int32 in "DB/SP".
#include <array>
#include <cstddef>

#include "data/EnumNames.h"
#include "data/WarParticleType.h"

namespace presentation {

enum class ParticleAnimType : int32_t { WAR_PARTICLE_TYPE_VALUES(WAR_PARTICLE_TYPE_ENUMERATOR) };

}  // namespace presentation

namespace data {

inline constexpr auto kParticleAnimTypeNames = [] {
    std::array<EnumEntry<presentation::ParticleAnimType>, std::size(kWarParticleTypeNames)> entries{};
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i] = {kWarParticleTypeNames[i].name,
                      static_cast<presentation::ParticleAnimType>(kWarParticleTypeNames[i].value)};
    return entries;
}();
template <>
inline constexpr std::span<const EnumEntry<presentation::ParticleAnimType>>
    kEnumEntries<presentation::ParticleAnimType> = kParticleAnimTypeNames;

}  // namespace data
