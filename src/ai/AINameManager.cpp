/*
 * Converts the opponent-name table between its byte form and a list of strings, and draws a random
 * entry from the loaded list. Loading parses the bytes into a temporary vector, copies that into a
 * fresh list and moves the list into place as the last step, so an exception on the way leaves the
 * earlier names standing. A load has to succeed before the first draw, which throws on an empty
 * list.
 */
#include "ai/AINameManager.h"

#include <fmt/format.h>

#include <limits>
#include <stdexcept>

#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"
#include "core/DataError.h"
#include "data/KeyedTableFile.h"
#include "platform/EngineRandom.h"

namespace ai {
namespace {
// The smallest string on disk is its 4-byte count.
constexpr size_t MIN_NAME_BYTES = 4;
}  // namespace

AINameManager& AINameManager::Instance() {
    static AINameManager instance;
    return instance;
}

std::vector<std::string> AINameManager::ReadNames(std::span<const uint8_t> bytes, const std::string& source) {
    core::BinaryReader reader(bytes, source);
    const int32_t count = reader.ReadInt32("count");
    // With 42 bytes left at most 10 names can fit, so a corrupt count is refused before it reaches
    // the reserve below. The test for a count below 1 comes first, so a negative number is never
    // cast to size_t.
    if (count < 1 || static_cast<size_t>(count) > reader.Remaining() / MIN_NAME_BYTES)
        reader.Fail("count",
                    fmt::format("{} names: at least one is required, and at most {} fit the {} bytes left",
                                count, reader.Remaining() / MIN_NAME_BYTES, reader.Remaining()));
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        reader.SetRecord(fmt::format("name {}", i));
        names.push_back(reader.ReadString("name"));
    }
    reader.SetRecord({});
    reader.ExpectEnd();
    return names;
}

std::vector<uint8_t> AINameManager::WriteNames(std::span<const std::string> names,
                                               const std::string& source) {
    if (names.empty())
        throw core::DataError(fmt::format("{}: at least one opponent name is required", source));
    // The count is stored as an int32, so a larger size would be changed by the cast below.
    if (names.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw core::DataError(fmt::format("{}: {} names do not fit the record count", source, names.size()));
    core::BinaryWriter writer;
    writer.WriteInt32(static_cast<int32_t>(names.size()));
    for (const auto& name : names) writer.WriteString(name);
    return writer.Take();
}

void AINameManager::LoadData() {
    LoadData(data::LoadDataFileBytes(AI_NAME_RES_PATH), AI_NAME_RES_PATH);
}

void AINameManager::LoadData(std::span<const uint8_t> bytes, const std::string& source) {
    std::vector<std::string> names = ReadNames(bytes, source);
    core::MFList<std::string> list;
    list.Allocate(static_cast<int32_t>(names.size()));
    for (auto& name : names) list.Add(name);
    aiNamesList = std::move(list);
}

const std::string& AINameManager::GetRandomAIName() const {
    if (aiNamesList.size == 0) throw std::out_of_range("AINameManager: no opponent names loaded (DB/N)");
    // The upper end is excluded: five names give an index from 0 to 4.
    return aiNamesList[platform::EngineRandom::Decisions().Range(0, aiNamesList.size)];
}

}  // namespace ai
