#pragma once
// Owns the troop table read from "DB/TI": one TroopData per troop kind and the kinds in file
// order. Loaded once at launch (a reload replaces both tables only after the whole file parsed);
// the records are shared read-only, and a pointer handed out stays valid until the next load.
// Main thread only.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/MFList.h"
#include "data/KeyedTable.h"
#include "data/TroopData.h"

namespace data {

class TroopsManager {
public:
    static constexpr const char* TROOP_DATA_PATH = "DB/TI";

    static TroopsManager& Instance();

    void LoadDatas() { LoadTroopDatas(); }
    void LoadTroopDatas();
    // Parses `bytes` as the file named `source` and replaces the tables.
    void LoadDatas(std::span<const uint8_t> bytes, const std::string& source = TROOP_DATA_PATH);

    // Null when the kind is not in the table.
    const TroopData* GetTroopDataByType(TroopType troopType) const { return table_.Find(troopType); }
    const core::MFList<TroopType>& TroopTypeList() const { return table_.Keys(); }

    // The whole file as records in file order, or a DataError naming file, record and field.
    static std::vector<TroopData> ReadRecords(std::span<const uint8_t> bytes, const std::string& source) {
        return Table::Read(bytes, source);
    }
    // The whole file (count + records) for the data build.
    static std::vector<uint8_t> WriteRecords(std::span<const TroopData> records,
                                             const std::string& source = TROOP_DATA_PATH) {
        return Table::Write(records, source);
    }

private:
    TroopsManager() = default;

    using Table = KeyedTable<TroopData, &TroopData::MType, "MType">;
    Table table_;
};

}  // namespace data
