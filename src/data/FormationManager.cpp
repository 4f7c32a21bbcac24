#include "data/FormationManager.h"

#include <fmt/format.h>

#include <stdexcept>

#include "data/KeyedTableFile.h"

namespace data {
namespace {
TroopType KeyOf(const FormationData& record) {
    return record.WBType;
}
}  // namespace

FormationManager& FormationManager::Instance() {
    static FormationManager instance;
    return instance;
}

std::vector<FormationData> FormationManager::ReadRecords(std::span<const uint8_t> bytes,
                                                         const std::string& source) {
    return ReadKeyedRecords<FormationData>(bytes, source, "WBType", KeyOf);
}

std::vector<uint8_t> FormationManager::WriteRecords(std::span<const FormationData> records,
                                                    const std::string& source) {
    return WriteKeyedRecords(records, source, "WBType", KeyOf);
}

void FormationManager::LoadDatas() {
    LoadDatas(LoadDataFileBytes(FORMATION_DATA_PATH), FORMATION_DATA_PATH);
}

void FormationManager::LoadDatas(std::span<const uint8_t> bytes, const std::string& source) {
    std::vector<FormationData> records = ReadRecords(bytes, source);
    std::map<TroopType, std::shared_ptr<const FormationData>> dict;
    core::MFList<std::shared_ptr<const FormationData>> list;
    for (auto& record : records) {
        auto shared = std::make_shared<const FormationData>(std::move(record));
        dict.emplace(shared->WBType, shared);
        list.Add(shared);
    }
    formationDataDict_ = std::move(dict);
    formationDataList_ = std::move(list);
}

const std::shared_ptr<const FormationData>& FormationManager::GetFormationDataByType(TroopType wbType) const {
    auto it = formationDataDict_.find(wbType);
    if (it == formationDataDict_.end())
        throw std::out_of_range(
            fmt::format("no formation data for commander kind {}", TroopTypeLabel(wbType)));
    return it->second;
}

std::shared_ptr<const FormationData> FormationManager::GetFormationDataByTroopType(
    TroopType troopType) const {
    for (const auto& record : formationDataList_)
        if (record->UnitType == troopType) return record;
    return nullptr;
}

}  // namespace data
