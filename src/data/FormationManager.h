#pragma once
// Owns the formation table read from "DB/F": one FormationData per commander kind, by kind and
// in file order. Loaded once at launch; a reload replaces both tables only after the whole file
// parsed. Records are handed out as shared references, so a FormationWarData keeps its record
// alive whatever happens to the table. Main thread only.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/MFList.h"
#include "data/FormationData.h"
#include "data/KeyedTable.h"

namespace data {

class FormationManager {
public:
    static constexpr const char* FORMATION_DATA_PATH = "DB/F";

    static FormationManager& Instance();

    void LoadDatas();
    void LoadDatas(std::span<const uint8_t> bytes, const std::string& source = FORMATION_DATA_PATH);

    // Strict: a kind without formation data is a programming error (std::out_of_range).
    const std::shared_ptr<const FormationData>& GetFormationDataByType(TroopType wbType) const;
    // The first record in file order that leads `troopType`, or null.
    std::shared_ptr<const FormationData> GetFormationDataByTroopType(TroopType troopType) const;
    bool HasFormationData(TroopType wbType) const { return table_.Contains(wbType); }
    const core::MFList<std::shared_ptr<const FormationData>>& FormationDataList() const {
        return table_.Records();
    }

    static std::vector<FormationData> ReadRecords(std::span<const uint8_t> bytes, const std::string& source) {
        return Table::Read(bytes, source);
    }
    static std::vector<uint8_t> WriteRecords(std::span<const FormationData> records,
                                             const std::string& source = FORMATION_DATA_PATH) {
        return Table::Write(records, source);
    }

private:
    FormationManager() = default;

    using Table = KeyedTable<FormationData, &FormationData::WBType, "WBType">;
    Table table_;
};

}  // namespace data
