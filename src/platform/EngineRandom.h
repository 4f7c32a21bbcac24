#pragma once
// The engine's general random generator: uniform 0..1, integer range with an exclusive top,
// real range. Not the battle's sequence (that is MyRandom's table); this one serves the start
// position in the table, effects, colours and sounds, and — on a stream of its own — the AI and
// opponent generation, so that a seeded run decides the same at any frame rate.
// Unseeded (from the clock) in play; Seed() in tests or from the command line.
#include <cstdint>

namespace platform {

class RandomStream {
public:
    explicit RandomStream(uint64_t seed = 0) { Seed(seed); }
    void Seed(uint64_t seed);
    // The seed that resumes the stream from here: Seed(State()) draws what this stream draws next.
    uint64_t State() const { return state_; }

    float Value();                                     // uniform in [0, 1]
    int32_t Range(int32_t min, int32_t maxExclusive);  // min when max <= min
    float Range(float min, float max);                 // uniform in [min, max]

private:
    uint64_t Next();
    uint64_t state_ = 0;
};

class EngineRandom {
public:
    // General stream: start index, effects, colours, sounds, jitter.
    static RandomStream& General();
    // Decision stream: side and group AI, opponent generation.
    static RandomStream& Decisions();
    // Seeds both streams (differently) from one number.
    static void SeedAll(uint64_t seed);
    // Seeds both streams from the clock; what play does.
    static void SeedFromClock();
};

}  // namespace platform
