#pragma once
// The three draws every decision of the computer side is made with: a whole number in a
// half-open range, a real number in a closed range and a unit real. They read the engine's
// decision stream (or one the caller hands in), never the battle table, so an AI or opponent
// choice cannot shift a battle's random sequence. Stateless; main thread only.
#include <cstdint>

#include "platform/EngineRandom.h"

namespace ai {

class AIRandom {
public:
    // a (included) to b (excluded); a when a == b; from b (excluded) to a (included) when a > b.
    static int32_t RandInt(int32_t a, int32_t b,
                           platform::RandomStream& random = platform::EngineRandom::Decisions());
    // a to b, both included.
    static float RandFloat(float a, float b,
                           platform::RandomStream& random = platform::EngineRandom::Decisions());
    // 0 to 1, both included.
    static float RandUnit(platform::RandomStream& random = platform::EngineRandom::Decisions());
};

}  // namespace ai
