#include "ai/AIRandom.h"

namespace ai {

int32_t AIRandom::RandInt(int32_t a, int32_t b, platform::RandomStream& random) {
    if (a <= b) return random.Range(a, b);
    // The reversed range keeps its upper end: b + 1 .. a.
    return random.Range(b + 1, a + 1);
}

float AIRandom::RandFloat(float a, float b, platform::RandomStream& random) {
    return random.Range(a, b);
}

float AIRandom::RandUnit(platform::RandomStream& random) {
    return random.Value();
}

}  // namespace ai
