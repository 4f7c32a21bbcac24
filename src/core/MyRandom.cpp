/*
 * Two cursors, one for battle and one for presentation, walk a single table of seeds shared by the
 * whole process. Loading or setting seeds replaces the table and leaves both cursors where they
 * stand, while the reset calls place one cursor without drawing. Single values, booleans and
 * ranges all go through the same advance step, so each draw moves its own cursor by exactly one
 * entry.
 */
#include "core/MyRandom.h"

#include <fmt/format.h>

#include <stdexcept>
#include <vector>

#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"
#include "platform/Resources.h"

namespace core {
namespace {

std::vector<int32_t> gSeeds;
int32_t gBattleIndex = 0;
int32_t gPresentationIndex = 0;

int32_t Advance(int32_t& index) {
    if (gSeeds.empty())
        throw std::logic_error("MyRandom: draw from an empty random table (DB/RS not loaded)");
    // Steps before reading, so entry 0 comes up only after a wrap: with three seeds, index 2
    // becomes 3, wraps to 0 and returns the first entry. Testing with >= also brings back a cursor
    // left beyond the end by a shorter table.
    ++index;
    if (index >= static_cast<int32_t>(gSeeds.size())) index = 0;
    return gSeeds[static_cast<size_t>(index)];
}

int32_t Wrap(int32_t index) {
    if (index < 0) throw std::logic_error(fmt::format("MyRandom: negative index {}", index));
    // With no table there is no size to reduce by, so the index is kept as given and the next draw
    // from a loaded table brings it into range.
    return gSeeds.empty() ? index : index % static_cast<int32_t>(gSeeds.size());
}

int32_t RangeFrom(int32_t& index, int32_t min, int32_t max) {
    if (min >= max) return min;
    // Widened to 64 bits because max - min + 1 can overflow an int32. Range(1, 6) has span 6, so a
    // table value of 500 gives 1 + 500 % 6 = 3.
    int64_t span = static_cast<int64_t>(max) - min + 1;
    return static_cast<int32_t>(min + Advance(index) % span);
}

}  // namespace

void MyRandom::LoadSeeds() {
    auto bytes = platform::Resources::Instance().LoadBytes(RANDOM_SEEDS_FILE_PATH);
    if (!bytes) throw DataError(fmt::format("{}: file not found", RANDOM_SEEDS_FILE_PATH));
    // Parsing finishes before the assignment, so a file that is refused leaves the previous table
    // in place.
    gSeeds = ReadSeeds(*bytes, RANDOM_SEEDS_FILE_PATH);
}

std::vector<int32_t> MyRandom::ReadSeeds(std::span<const uint8_t> bytes, const std::string& source) {
    BinaryReader reader(bytes, source);
    int32_t count = reader.ReadInt32("count");
    // Checked before the vector is sized, so a corrupt count cannot ask for a huge allocation.
    // Dividing the bytes left by 4 avoids the overflow that multiplying the count could cause.
    if (count < 1 || static_cast<size_t>(count) > reader.Remaining() / 4)
        reader.Fail("count", fmt::format("count {} must be at least 1 and fit the {} bytes left", count,
                                         reader.Remaining()));
    std::vector<int32_t> values(static_cast<size_t>(count));
    for (int32_t k = 0; k < count; ++k) {
        reader.SetRecord(fmt::format("value {}", k));
        int32_t v = reader.ReadInt32("value");
        if (v < 0 || v > 999) reader.Fail("value", fmt::format("{} is outside 0..999", v));
        values[static_cast<size_t>(k)] = v;
    }
    reader.SetRecord({});
    reader.ExpectEnd();
    return values;
}

std::vector<uint8_t> MyRandom::WriteSeeds(std::span<const int32_t> values) {
    BinaryWriter writer;
    writer.WriteInt32(static_cast<int32_t>(values.size()));
    for (int32_t v : values) writer.WriteInt32(v);
    return writer.Take();
}

void MyRandom::SetSeeds(std::span<const int32_t> values) {
    gSeeds.assign(values.begin(), values.end());
}
int32_t MyRandom::SeedCount() {
    return static_cast<int32_t>(gSeeds.size());
}

void MyRandom::ResetIndex(int32_t index) {
    gBattleIndex = Wrap(index);
}
int32_t MyRandom::Index() {
    return gBattleIndex;
}
int32_t MyRandom::GetValue() {
    return Advance(gBattleIndex);
}
bool MyRandom::GetBoolean() {
    // Table values run 0..999, so 500 splits them into two equal halves.
    return GetValue() >= 500;
}
int32_t MyRandom::Range(int32_t min, int32_t max) {
    return RangeFrom(gBattleIndex, min, max);
}

void MyRandom::ResetPresentationIndex(int32_t index) {
    gPresentationIndex = Wrap(index);
}
int32_t MyRandom::PresentationIndex() {
    return gPresentationIndex;
}
int32_t MyRandom::GetPresentationValue() {
    return Advance(gPresentationIndex);
}
int32_t MyRandom::PresentationRange(int32_t min, int32_t max) {
    return RangeFrom(gPresentationIndex, min, max);
}

}  // namespace core
