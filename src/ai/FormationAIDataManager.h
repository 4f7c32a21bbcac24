#pragma once
// Owns the shape-scoring table read from "DB/FAI": one FormationAIData per group type and the
// types in file order (the group AI walks that order, so it decides untied choices). Loaded once
// at launch; a reload replaces both tables only after the whole file parsed, and a reference
// handed out stays valid until the next load. Main thread only.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ai/FormationAIData.h"
#include "core/MFList.h"
#include "data/KeyedTable.h"

namespace ai {

class FormationAIDataManager {
public:
    static constexpr const char* FORMATION_AI_DATA_PATH = "DB/FAI";

    static FormationAIDataManager& Instance();

    // Reads "DB/FAI" through the resource loader; a missing file is a DataError naming it.
    void LoadData();
    // Parses `bytes` as the file named `source` and replaces the tables.
    void LoadData(std::span<const uint8_t> bytes, const std::string& source = FORMATION_AI_DATA_PATH);

    // A type that is not loaded is a programming error (std::out_of_range).
    const FormationAIData& GetForAIDataByGroupType(data::FormationAIGroupType groupType) const;
    const core::MFList<data::FormationAIGroupType>& GetAIGroupTypeList() const { return table.Keys(); }

    // The whole file as records in file order, or a DataError naming file, record and field.
    static std::vector<FormationAIData> ReadRecords(std::span<const uint8_t> bytes,
                                                    const std::string& source) {
        return Table::Read(bytes, source);
    }
    // The whole file (count + records) for the data build.
    static std::vector<uint8_t> WriteRecords(std::span<const FormationAIData> records,
                                             const std::string& source = FORMATION_AI_DATA_PATH) {
        return Table::Write(records, source);
    }

private:
    FormationAIDataManager() = default;

    using Table = data::KeyedTable<FormationAIData, &FormationAIData::AIGroupType, "AIGroupType">;
    Table table;
};

}  // namespace ai
