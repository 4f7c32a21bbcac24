#pragma once
// A digest of the whole battle state that the rules move: every formation's end flag, shape and
// targets, every unit's cells, life, next attack tick and state flags, in the battle's order, and the
// battle sequence's position. Two battles that agree on it after a tick agree on everything a
// later tick reads; a replay compares it tick by tick. Reads the formation manager; main thread.
#include <cstdint>

namespace battle {

class WarStateDigest {
public:
    static uint64_t Take();
    // The formations alone, cheap enough for every tick of every battle: end flags, shapes,
    // targets and step clocks, the commanders' units, unit strengths and claimed rectangles, and
    // the sequence's position (which every hit and miss moves). What a replay keeps per tick.
    static uint64_t TakeFormations();
    // The 64-bit digest folded to the 32 bits a replay keeps per tick.
    static uint32_t Fold(uint64_t digest) { return static_cast<uint32_t>(digest ^ (digest >> 32)); }
};

}  // namespace battle
