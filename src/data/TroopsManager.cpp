#include "data/TroopsManager.h"

#include "data/KeyedTableFile.h"

namespace data {
namespace {
TroopType KeyOf(const TroopData& record) {
    return record.MType;
}
}  // namespace

TroopsManager& TroopsManager::Instance() {
    static TroopsManager instance;
    return instance;
}

std::vector<TroopData> TroopsManager::ReadRecords(std::span<const uint8_t> bytes, const std::string& source) {
    return ReadKeyedRecords<TroopData>(bytes, source, "MType", KeyOf);
}

std::vector<uint8_t> TroopsManager::WriteRecords(std::span<const TroopData> records,
                                                 const std::string& source) {
    return WriteKeyedRecords(records, source, "MType", KeyOf);
}

void TroopsManager::LoadTroopDatas() {
    LoadDatas(LoadDataFileBytes(TROOP_DATA_PATH), TROOP_DATA_PATH);
}

void TroopsManager::LoadDatas(std::span<const uint8_t> bytes, const std::string& source) {
    std::vector<TroopData> records = ReadRecords(bytes, source);
    std::map<TroopType, std::shared_ptr<const TroopData>> dict;
    core::MFList<TroopType> list;
    for (auto& record : records) {
        list.Add(record.MType);
        const TroopType key = record.MType;
        dict.emplace(key, std::make_shared<const TroopData>(std::move(record)));
    }
    troopDataDict_ = std::move(dict);
    troopTypeList_ = std::move(list);
}

const TroopData* TroopsManager::GetTroopDataByType(TroopType troopType) const {
    auto it = troopDataDict_.find(troopType);
    return it == troopDataDict_.end() ? nullptr : it->second.get();
}

}  // namespace data
