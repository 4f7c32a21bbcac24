#pragma once
// Which clip of the particle sprite sheet an effect shows. It has the same names and values as
// data::WarParticleType (the effect kinds); the name table is derived from that one, so the two
// cannot drift apart. One byte in "DB/WP", int32 in "DB/SP".
#include <array>
#include <cstddef>

#include "data/EnumNames.h"
#include "data/WarParticleType.h"

namespace presentation {

enum class ParticleAnimType : int32_t {
    NONE = 0,
    UNIT_BG = 1,
    TARGET_LINE = 2,
    TROOP_DEAD = 3,
    TROOP_FLEE = 4,
    FORMATION_DISMISS_OPPONENT = 5,
    BULLET_ARROW_T_BOW = 6,
    BULLET_ARROW_T_CAR = 7,
    BULLET_ARROW_CMD_R = 8,
    BULLET_ARROW_CMD_W = 9,
    BULLET_DAGGER_T = 10,
    BULLET_DAGGER_CMD_1 = 11,
    BULLET_DAGGER_CMD_2 = 12,
    BULLET_ROCK = 13,
    BULLET_BOOM_ROCK = 14,
    BULLET_BOOM_NECRO_P = 16,
    BULLET_NECRO = 18,
    BULLET_WITCH = 19,
    INPUT_CONFIRM = 20,
    BULLET_BOOM_NECRO_B = 21,
    FORMATION_DISMISS_PLAYER = 23,
    UNIT_BG_B = 24,
    LIVE_BAR_F = 25,
    CMD_BG = 27,
    LEVEL_1 = 28,
    LEVEL_2 = 29,
    LEVEL_3 = 30,
    LEVEL_4 = 31,
    LEVEL_5 = 32,
    LEVEL_6 = 33,
    LEVEL_7 = 34,
    LEVEL_8 = 35,
    LEVEL_9 = 36,
    BE_KNOCKED = 37,
    BE_HURTED = 38,
    LR_ATK = 39,
    MELEE_ATK = 40,
    BULLET_HARP = 41,
    MAX_INT = 42,
};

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
