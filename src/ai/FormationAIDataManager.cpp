#include "ai/FormationAIDataManager.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"
#include "core/DataError.h"
#include "data/KeyedTableFile.h"
#include "platform/Log.h"

namespace ai {
namespace {

std::string TypeLabel(data::FormationAIGroupType type) {
    std::string_view name = data::EnumName(type);
    return name.empty() ? std::to_string(data::EnumValue(type)) : std::string(name);
}

}  // namespace

FormationAIDataManager& FormationAIDataManager::Instance() {
    static FormationAIDataManager instance;
    return instance;
}

std::vector<FormationAIData> FormationAIDataManager::ReadRecords(std::span<const uint8_t> bytes,
                                                                 const std::string& source) {
    core::BinaryReader reader(bytes, source);
    const int32_t count = reader.ReadByte("count");
    std::vector<FormationAIData> records;
    records.reserve(static_cast<size_t>(count));
    std::map<data::FormationAIGroupType, int32_t> seen;
    for (int32_t i = 0; i < count; ++i) {
        reader.SetRecord(fmt::format("record {}", i));
        records.emplace_back(reader);
        const auto key = records.back().AIGroupType;
        if (auto [it, fresh] = seen.emplace(key, i); !fresh)
            reader.Fail("AIGroupType",
                        fmt::format("duplicate key {} (already in record {})", TypeLabel(key), it->second));
    }
    reader.SetRecord({});
    reader.ExpectEnd();
    return records;
}

std::vector<uint8_t> FormationAIDataManager::WriteRecords(std::span<const FormationAIData> records,
                                                          const std::string& source) {
    if (records.size() > 255)
        throw core::DataError(
            fmt::format("{}: {} records do not fit the one-byte record count", source, records.size()));
    core::BinaryWriter writer;
    writer.WriteByte(static_cast<int32_t>(records.size()), "count");
    std::map<data::FormationAIGroupType, size_t> seen;
    for (size_t i = 0; i < records.size(); ++i) {
        const auto key = records[i].AIGroupType;
        const std::string label = fmt::format("{}: record {} ({})", source, i, TypeLabel(key));
        if (auto [it, fresh] = seen.emplace(key, i); !fresh)
            throw core::DataError(fmt::format("{}: field AIGroupType: duplicate key (already in record {})",
                                              label, it->second));
        try {
            records[i].Serialize(writer);
        } catch (const core::DataError& e) {
            throw core::DataError(fmt::format("{}: {}", label, e.what()));
        }
    }
    return writer.Take();
}

void FormationAIDataManager::LoadData() {
    LoadData(data::LoadDataFileBytes(FORMATION_AI_DATA_PATH), FORMATION_AI_DATA_PATH);
}

void FormationAIDataManager::LoadData(std::span<const uint8_t> bytes, const std::string& source) {
    std::vector<FormationAIData> records = ReadRecords(bytes, source);
    std::map<data::FormationAIGroupType, std::shared_ptr<const FormationAIData>> dict;
    core::MFList<data::FormationAIGroupType> list;
    for (auto& record : records) {
        list.Add(record.AIGroupType);
        const auto key = record.AIGroupType;
        dict.emplace(key, std::make_shared<const FormationAIData>(std::move(record)));
    }
    forAIDataDict = std::move(dict);
    forAIGroupTypeList = std::move(list);
    platform::Log(platform::LogCategory::Load, "Loaded - Formation AI Data ({} shapes)",
                  forAIGroupTypeList.size);
}

const FormationAIData& FormationAIDataManager::GetForAIDataByGroupType(
    data::FormationAIGroupType groupType) const {
    auto it = forAIDataDict.find(groupType);
    if (it == forAIDataDict.end())
        throw std::out_of_range(fmt::format("{}: no formation AI record for group type {}",
                                            FORMATION_AI_DATA_PATH, TypeLabel(groupType)));
    return *it->second;
}

}  // namespace ai
