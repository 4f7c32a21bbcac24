#include "data/WarBaseManager.h"

#include "data/KeyedTableFile.h"

namespace data {
namespace {
TroopType KeyOf(const WarBaseData& record) {
    return record.MType;
}
}  // namespace

WarBaseManager& WarBaseManager::Instance() {
    static WarBaseManager instance;
    return instance;
}

std::vector<WarBaseData> WarBaseManager::ReadRecords(std::span<const uint8_t> bytes,
                                                     const std::string& source) {
    return ReadKeyedRecords<WarBaseData>(bytes, source, "MType", KeyOf);
}

std::vector<uint8_t> WarBaseManager::WriteRecords(std::span<const WarBaseData> records,
                                                  const std::string& source) {
    return WriteKeyedRecords(records, source, "MType", KeyOf);
}

void WarBaseManager::LoadWarBaseDatas() {
    LoadDatas(LoadDataFileBytes(WAR_BASE_DATA_PATH), WAR_BASE_DATA_PATH);
}

void WarBaseManager::LoadDatas(std::span<const uint8_t> bytes, const std::string& source) {
    std::vector<WarBaseData> records = ReadRecords(bytes, source);
    std::map<TroopType, std::shared_ptr<const WarBaseData>> dict;
    core::MFList<TroopType> list;
    for (auto& record : records) {
        list.Add(record.MType);
        const TroopType key = record.MType;
        dict.emplace(key, std::make_shared<const WarBaseData>(std::move(record)));
    }
    mWarBaseDataDict_ = std::move(dict);
    commanderTypeList_ = std::move(list);
}

const WarBaseData* WarBaseManager::GetWarBaseDataByType(TroopType warbaseType) const {
    auto it = mWarBaseDataDict_.find(warbaseType);
    return it == mWarBaseDataDict_.end() ? nullptr : it->second.get();
}

}  // namespace data
