/*
 * Converts the campaign between its byte form and a list of levels, and hands out single levels by
 * index. Loading parses into a temporary vector and replaces the member list as its last step,
 * while writing checks the level count first and then lets each level serialize itself into one
 * shared writer. A lookup before a successful load throws, since the list is still empty.
 */
#include "ai/E2WarCampaignManger.h"

#include <fmt/format.h>

#include <limits>
#include <stdexcept>

#include "core/DataError.h"
#include "data/KeyedTableFile.h"

namespace ai {
namespace {
// The smallest level on disk: its count byte and one 4-byte formation.
constexpr size_t MIN_LEVEL_BYTES = 5;
}  // namespace

E2WarCampaignManger& E2WarCampaignManger::Instance() {
    static E2WarCampaignManger instance;
    return instance;
}

std::vector<E2WarCampaignData> E2WarCampaignManger::ReadLevels(std::span<const uint8_t> bytes,
                                                               const std::string& source) {
    core::BinaryReader reader(bytes, source);
    const int32_t count = reader.ReadInt32("count");
    // Levels vary in length, so this is an upper bound from the smallest one: 23 bytes left allow
    // at most 4 levels. It keeps a corrupt count away from the reserve.
    if (count < 1 || static_cast<size_t>(count) > reader.Remaining() / MIN_LEVEL_BYTES)
        reader.Fail("count",
                    fmt::format("{} levels: at least one is required, and at most {} fit the {} bytes left",
                                count, reader.Remaining() / MIN_LEVEL_BYTES, reader.Remaining()));
    std::vector<E2WarCampaignData> levels;
    levels.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        reader.SetRecord(fmt::format("level {}", i));
        // Each level consumes its own bytes from the shared reader, so the next one starts where
        // it stopped.
        levels.emplace_back(reader);
    }
    reader.SetRecord({});
    reader.ExpectEnd();
    return levels;
}

std::vector<uint8_t> E2WarCampaignManger::WriteLevels(std::span<const E2WarCampaignData> levels,
                                                      const std::string& source) {
    if (levels.empty())
        throw core::DataError(fmt::format("{}: at least one campaign level is required", source));
    if (levels.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw core::DataError(
            fmt::format("{}: {} levels do not fit the record count", source, levels.size()));
    core::BinaryWriter writer;
    writer.WriteInt32(static_cast<int32_t>(levels.size()));
    for (size_t i = 0; i < levels.size(); ++i) {
        // A level's own error names just the field, so it is rethrown with the source and the
        // position in front, as in "DB/CD: level 3: field formation count: ...". The partly filled
        // writer is local and is dropped with the exception.
        try {
            levels[i].Serialize(writer);
        } catch (const core::DataError& e) {
            throw core::DataError(fmt::format("{}: level {}: {}", source, i, e.what()));
        }
    }
    return writer.Take();
}

void E2WarCampaignManger::LoadData() {
    LoadData(data::LoadDataFileBytes(CAMPAIGN_DATA_PATH), CAMPAIGN_DATA_PATH);
}

void E2WarCampaignManger::LoadData(std::span<const uint8_t> bytes, const std::string& source) {
    std::vector<E2WarCampaignData> levels = ReadLevels(bytes, source);
    core::MFList<E2WarCampaignData> list;
    list.Allocate(static_cast<int32_t>(levels.size()));
    for (auto& level : levels) list.Add(level);
    campaignDataList = std::move(list);
}

const E2WarCampaignData& E2WarCampaignManger::GetWarCampaignDataByLevelIndex(int32_t levelIndex) const {
    // Ten levels accept indexes 0 to 9; an empty list refuses all of them.
    if (levelIndex < 0 || levelIndex >= campaignDataList.size)
        throw std::out_of_range(fmt::format("{}: campaign level {} is outside 0..{}", CAMPAIGN_DATA_PATH,
                                            levelIndex, campaignDataList.size - 1));
    return campaignDataList[levelIndex];
}

}  // namespace ai
