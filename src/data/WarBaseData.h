#pragma once
// One commander kind: its name key, attributes for each of the nine levels, its projectile, the
// currency it is priced in and its marker size. Built by the reading constructor from "DB/WB"
// (owned by WarBaseManager) or, by the data build only, from an authored row. Read-only once
// loaded; shared by reference.
#include <cstdint>
#include <string>
#include <vector>

#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"
#include "data/BulletType.h"
#include "data/SourceRecord.h"
#include "data/TroopAttribute.h"
#include "data/TroopType.h"

namespace data {

class WarBaseData {
public:
    // Any stored value other than COINS is kept as read; pricing treats it as gems.
    enum class MoneyType : int32_t { COINS = 0, DIAMONDS = 1 };

    std::string Name;
    TroopType MType = TroopType::DEFAULT;
    std::vector<TroopAttribute> BaseAttrForLevel;  // always LEVEL_COUNT entries
    BulletType BType = BulletType::NORMAL_SINGLE;
    MoneyType Money = MoneyType::COINS;
    float BgSize = 1.0f;

    // Refuses a key that is not a commander kind, a level count other than 9 and a bullet byte
    // without a name.
    explicit WarBaseData(core::BinaryReader& reader);
    WarBaseData(TroopType warBaseType, const SourceRecord& options);

    void Serialize(core::BinaryWriter& writer) const;
};

}  // namespace data
