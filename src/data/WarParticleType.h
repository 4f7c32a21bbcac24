#pragma once
// Battle effect kinds. The sheet's clips (presentation::ParticleAnimType) use the same names and
// values: both enumerations are made from the one list below, so they cannot drift apart.
// One byte in "DB/WP", int32 in "DB/SP". Values 15, 17, 22 and 26 are unused.
#include "data/EnumNames.h"

// X(NAME, VALUE) for every effect kind, in value order.
#define WAR_PARTICLE_TYPE_VALUES(X)  \
    X(NONE, 0)                       \
    X(UNIT_BG, 1)                    \
    X(TARGET_LINE, 2)                \
    X(TROOP_DEAD, 3)                 \
    X(TROOP_FLEE, 4)                 \
    X(FORMATION_DISMISS_OPPONENT, 5) \
    X(BULLET_ARROW_T_BOW, 6)         \
    X(BULLET_ARROW_T_CAR, 7)         \
    X(BULLET_ARROW_CMD_R, 8)         \
    X(BULLET_ARROW_CMD_W, 9)         \
    X(BULLET_DAGGER_T, 10)           \
    X(BULLET_DAGGER_CMD_1, 11)       \
    X(BULLET_DAGGER_CMD_2, 12)       \
    X(BULLET_ROCK, 13)               \
    X(BULLET_BOOM_ROCK, 14)          \
    X(BULLET_BOOM_NECRO_P, 16)       \
    X(BULLET_NECRO, 18)              \
    X(BULLET_WITCH, 19)              \
    X(INPUT_CONFIRM, 20)             \
    X(BULLET_BOOM_NECRO_B, 21)       \
    X(FORMATION_DISMISS_PLAYER, 23)  \
    X(UNIT_BG_B, 24)                 \
    X(LIVE_BAR_F, 25)                \
    X(CMD_BG, 27)                    \
    X(LEVEL_1, 28)                   \
    X(LEVEL_2, 29)                   \
    X(LEVEL_3, 30)                   \
    X(LEVEL_4, 31)                   \
    X(LEVEL_5, 32)                   \
    X(LEVEL_6, 33)                   \
    X(LEVEL_7, 34)                   \
    X(LEVEL_8, 35)                   \
    X(LEVEL_9, 36)                   \
    X(BE_KNOCKED, 37)                \
    X(BE_HURTED, 38)                 \
    X(LR_ATK, 39)                    \
    X(MELEE_ATK, 40)                 \
    X(BULLET_HARP, 41)               \
    X(MAX_INT, 42)
#define WAR_PARTICLE_TYPE_ENUMERATOR(name, value) name = value,

namespace data {

enum class WarParticleType : int32_t { WAR_PARTICLE_TYPE_VALUES(WAR_PARTICLE_TYPE_ENUMERATOR) };

#define WAR_PARTICLE_TYPE_NAME_ENTRY(name, value) {#name, WarParticleType::name},
inline constexpr EnumEntry<WarParticleType> kWarParticleTypeNames[] = {
    WAR_PARTICLE_TYPE_VALUES(WAR_PARTICLE_TYPE_NAME_ENTRY)};
#undef WAR_PARTICLE_TYPE_NAME_ENTRY
template <>
inline constexpr std::span<const EnumEntry<WarParticleType>> kEnumEntries<WarParticleType> =
    kWarParticleTypeNames;

}  // namespace data
