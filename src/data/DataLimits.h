#pragma once
// Sizes every troop, commander and formation table agrees on: nine commander levels and eight
// formation shapes per commander. Readers refuse records of other sizes, so code indexing by
// level or shape may rely on them.
#include <cstdint>

namespace data {

inline constexpr int32_t MAX_LEVEL_INDEX = 8;
inline constexpr int32_t LEVEL_COUNT = MAX_LEVEL_INDEX + 1;
inline constexpr int32_t FORMATION_COUNT_PER_CMD = 8;

}  // namespace data
