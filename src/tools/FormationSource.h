#pragma once
// Turns one authored formations.json record (shapes drawn as 7 rows of 7 characters) into the
// integer rows that the formation record's source constructor reads: the header
// [troop kind value, commander weight in tenths, total strength, sub-formation count], then 56
// rows, shape 0 row 0 first, with 0 empty, 1 the commander and 100 + n a slot of sub-formation n.
// It refuses only what the drawing itself gets wrong (shape, row and character format); the
// slot rules are the constructor's.
#include <cstdint>
#include <vector>

#include "data/SourceRecord.h"

namespace tools {

inline constexpr int32_t FORMATION_SHAPE_COUNT = 8;
inline constexpr int32_t FORMATION_EDGE = 7;

std::vector<std::vector<int32_t>> FormationSourceRows(const data::SourceRecord& record);

}  // namespace tools
