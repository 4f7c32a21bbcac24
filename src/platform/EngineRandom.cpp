/*
 * Supplies two independent random streams, each held entirely in one 64-bit state that every draw
 * advances. Seeding a stream therefore fixes all its later draws, and drawing from one never
 * shifts the other.
 */
#include "platform/EngineRandom.h"

#include <chrono>

namespace platform {

// SplitMix64: tiny, fast and statistically sound for gameplay noise.
uint64_t RandomStream::Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void RandomStream::Seed(uint64_t seed) {
    state_ = seed;
}

float RandomStream::Value() {
    // 24 random bits over 2^24 - 1 so that both 0 and 1 are reachable, as the engine's value is.
    return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1);
}

int32_t RandomStream::Range(int32_t min, int32_t maxExclusive) {
    // An empty range returns without drawing, so the stream does not advance.
    if (maxExclusive <= min) return min;
    // Widened to 64 bits because the full int32 span would overflow. For -2 to 3 the span is 5, so
    // remainders 0..4 give -2..2.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int32_t>(min + static_cast<int64_t>(Next() % span));
}

float RandomStream::Range(float min, float max) {
    return min + (max - min) * Value();
}

RandomStream& EngineRandom::General() {
    static RandomStream stream(0x5EED0001);
    return stream;
}

RandomStream& EngineRandom::Decisions() {
    static RandomStream stream(0x5EED0002);
    return stream;
}

void EngineRandom::SeedAll(uint64_t seed) {
    // The two seeds always differ by one: 5 gives 11 and 12.
    General().Seed(seed * 2 + 1);
    Decisions().Seed(seed * 2 + 2);
}

void EngineRandom::SeedFromClock() {
    SeedAll(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

}  // namespace platform
