#pragma once
// Owns the commander table read from "DB/WB": one WarBaseData per commander kind and the kinds
// in file order (the order the commander models and opponent generation walk). Loaded once at
// launch, right after the troops; a reload replaces both tables only after the whole file
// parsed, and a pointer handed out stays valid until the next load. Main thread only.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/MFList.h"
#include "data/KeyedTable.h"
#include "data/WarBaseData.h"

namespace data {

class WarBaseManager {
public:
    static constexpr const char* WAR_BASE_DATA_PATH = "DB/WB";

    static WarBaseManager& Instance();

    void LoadDatas() { LoadWarBaseDatas(); }
    void LoadWarBaseDatas();
    void LoadDatas(std::span<const uint8_t> bytes, const std::string& source = WAR_BASE_DATA_PATH);

    // Null when the kind is not in the table.
    const WarBaseData* GetWarBaseDataByType(TroopType warbaseType) const { return table_.Find(warbaseType); }
    const core::MFList<TroopType>& CommanderTypeList() const { return table_.Keys(); }

    static std::vector<WarBaseData> ReadRecords(std::span<const uint8_t> bytes, const std::string& source) {
        return Table::Read(bytes, source);
    }
    static std::vector<uint8_t> WriteRecords(std::span<const WarBaseData> records,
                                             const std::string& source = WAR_BASE_DATA_PATH) {
        return Table::Write(records, source);
    }

private:
    WarBaseManager() = default;

    using Table = KeyedTable<WarBaseData, &WarBaseData::MType, "MType">;
    Table table_;
};

}  // namespace data
