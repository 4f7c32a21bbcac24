#pragma once
// The battle's random numbers: a walk over the frozen table "DB/RS" (values 0..999).
// The battle cursor is the sequence every battle rule draws from, in the order the rules give;
// the presentation cursor walks the same table independently, so idle animations and other
// frame-rate-dependent draws never shift the battle. Main thread only; a draw from an empty
// table is a programming error.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace core {

class MyRandom {
public:
    static constexpr const char* RANDOM_SEEDS_FILE_PATH = "DB/RS";

    // Reads "DB/RS" through the resource loader; the cursors are not moved.
    static void LoadSeeds();
    // The table file's layout (an int32 count of at least 1, then that many values in 0..999,
    // nothing after); a bad file is a DataError naming `source`, the value and the field.
    static std::vector<int32_t> ReadSeeds(std::span<const uint8_t> bytes, const std::string& source);
    static std::vector<uint8_t> WriteSeeds(std::span<const int32_t> values);
    // Replaces the table directly (tests and tools); the cursors are not moved.
    static void SetSeeds(std::span<const int32_t> values);
    static int32_t SeedCount();

    static void ResetIndex(int32_t index);
    static int32_t Index();
    // Advances, wrapping to 0 at the end, then reads: after ResetIndex(k) the first value is the one at k
    // + 1.
    static int32_t GetValue();
    static bool GetBoolean();
    // Both ends inclusive; min >= max returns min and draws nothing.
    static int32_t Range(int32_t min, int32_t max);

    // The presentation cursor: same rules, separate position.
    static void ResetPresentationIndex(int32_t index);
    static int32_t PresentationIndex();
    static int32_t GetPresentationValue();
    static int32_t PresentationRange(int32_t min, int32_t max);
};

}  // namespace core
