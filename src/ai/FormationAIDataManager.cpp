/*
 * Loads the shape-scoring records into a keyed table and looks them up by group type. Parsing and
 * storage are left to the table, while the manager supplies the file bytes and turns a failed
 * lookup into an exception.
 */
#include "ai/FormationAIDataManager.h"

#include <fmt/format.h>

#include <stdexcept>

#include "data/KeyedTableFile.h"

namespace ai {
FormationAIDataManager& FormationAIDataManager::Instance() {
    static FormationAIDataManager instance;
    return instance;
}

void FormationAIDataManager::LoadData() {
    LoadData(data::LoadDataFileBytes(FORMATION_AI_DATA_PATH), FORMATION_AI_DATA_PATH);
}

void FormationAIDataManager::LoadData(std::span<const uint8_t> bytes, const std::string& source) {
    table.Load(bytes, source);
}

const FormationAIData& FormationAIDataManager::GetForAIDataByGroupType(
    data::FormationAIGroupType groupType) const {
    // Find gives a null pointer for a type that is not in the table, so it must be tested before
    // the reference is formed.
    const FormationAIData* record = table.Find(groupType);
    if (record == nullptr)
        throw std::out_of_range(fmt::format("{}: no formation AI record for group type {}",
                                            FORMATION_AI_DATA_PATH, data::EnumLabel(groupType)));
    return *record;
}

}  // namespace ai
