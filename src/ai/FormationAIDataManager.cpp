#include "ai/FormationAIDataManager.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"
#include "core/DataError.h"
#include "data/KeyedTableFile.h"

namespace ai {
FormationAIDataManager& FormationAIDataManager::Instance() {
    static FormationAIDataManager instance;
    return instance;
}

std::vector<FormationAIData> FormationAIDataManager::ReadRecords(std::span<const uint8_t> bytes,
                                                                 const std::string& source) {
    return data::ReadKeyedRecords<FormationAIData>(bytes, source, "AIGroupType",
                                                   [](const FormationAIData& r) { return r.AIGroupType; });
}

std::vector<uint8_t> FormationAIDataManager::WriteRecords(std::span<const FormationAIData> records,
                                                          const std::string& source) {
    return data::WriteKeyedRecords<FormationAIData>(records, source, "AIGroupType",
                                                    [](const FormationAIData& r) { return r.AIGroupType; });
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
}

const FormationAIData& FormationAIDataManager::GetForAIDataByGroupType(
    data::FormationAIGroupType groupType) const {
    auto it = forAIDataDict.find(groupType);
    if (it == forAIDataDict.end())
        throw std::out_of_range(fmt::format("{}: no formation AI record for group type {}",
                                            FORMATION_AI_DATA_PATH, data::EnumLabel(groupType)));
    return *it->second;
}

}  // namespace ai
