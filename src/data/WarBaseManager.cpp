/*
 * Fetches the commander file's bytes and parses them into the single shared table, with the path
 * as source name.
 */
#include "data/WarBaseManager.h"

namespace data {

WarBaseManager& WarBaseManager::Instance() {
    static WarBaseManager instance;
    return instance;
}

void WarBaseManager::LoadWarBaseDatas() {
    LoadDatas(LoadDataFileBytes(WAR_BASE_DATA_PATH), WAR_BASE_DATA_PATH);
}

void WarBaseManager::LoadDatas(std::span<const uint8_t> bytes, const std::string& source) {
    table_.Load(bytes, source);
}

}  // namespace data
