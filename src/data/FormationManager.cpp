/*
 * Fills the formation table and looks records up by either kind they carry, the commander's or the
 * troops'. One load overload fetches the file's bytes and hands them to the other to parse. Until
 * a load succeeds, lookups find nothing.
 */
#include "data/FormationManager.h"

#include <fmt/format.h>

#include <stdexcept>

namespace data {

FormationManager& FormationManager::Instance() {
    static FormationManager instance;
    return instance;
}

void FormationManager::LoadDatas() {
    LoadDatas(LoadDataFileBytes(FORMATION_DATA_PATH), FORMATION_DATA_PATH);
}

void FormationManager::LoadDatas(std::span<const uint8_t> bytes, const std::string& source) {
    table_.Load(bytes, source);
}

// The reference points into the table itself, so copy the shared pointer to keep the record across
// a reload.
const std::shared_ptr<const FormationData>& FormationManager::GetFormationDataByType(TroopType wbType) const {
    const auto* shared = table_.FindShared(wbType);
    if (shared == nullptr)
        throw std::out_of_range(
            fmt::format("no formation data for commander kind {}", TroopTypeLabel(wbType)));
    return *shared;
}

std::shared_ptr<const FormationData> FormationManager::GetFormationDataByTroopType(
    TroopType troopType) const {
    for (const auto& record : table_.Records())
        if (record->UnitType == troopType) return record;
    return nullptr;
}

}  // namespace data
