/*
 * Fetches the troop file's bytes and parses them into the single shared table, with the path as
 * source name.
 */
#include "data/TroopsManager.h"

namespace data {

TroopsManager& TroopsManager::Instance() {
    static TroopsManager instance;
    return instance;
}

void TroopsManager::LoadTroopDatas() {
    LoadDatas(LoadDataFileBytes(TROOP_DATA_PATH), TROOP_DATA_PATH);
}

void TroopsManager::LoadDatas(std::span<const uint8_t> bytes, const std::string& source) {
    table_.Load(bytes, source);
}

}  // namespace data
