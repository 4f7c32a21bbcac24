#pragma once
// Owns the projectile kinds read from "DB/BL", one BulletData per BulletType. Loaded once at
// launch; a reload replaces the table only after the whole file parsed, and a reference handed
// out stays valid until the next load. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "battle/BulletData.h"

namespace battle {

class BulletsManager {
public:
    static constexpr const char* BULLET_DATA_PATH = "DB/BL";

    static BulletsManager& Instance();

    // Reads "DB/BL" through the resource loader; a missing file is a DataError naming it.
    void LoadDatas();
    // Parses `bytes` as the file named `source` and replaces the table.
    void LoadDatas(std::span<const uint8_t> bytes, const std::string& source = BULLET_DATA_PATH);

    // Every kind a troop or commander fires must be in the table: a missing one is a
    // programming error (std::out_of_range).
    const BulletData& GetBulletDataByType(data::BulletType bulletType) const;
    int32_t BulletDataCount() const { return static_cast<int32_t>(mBulletDataDict.size()); }

    // The whole file as records in file order, or a DataError naming file, record and field.
    static std::vector<BulletData> ReadRecords(std::span<const uint8_t> bytes, const std::string& source);
    // The whole file (count + records) for the data build.
    static std::vector<uint8_t> WriteRecords(std::span<const BulletData> records,
                                             const std::string& source = BULLET_DATA_PATH);

private:
    BulletsManager() = default;

    std::map<data::BulletType, std::shared_ptr<const BulletData>> mBulletDataDict;
};

}  // namespace battle
