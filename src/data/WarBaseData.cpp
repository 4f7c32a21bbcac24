/*
 * Reads, derives and writes commander records, borrowing the level table code from TroopData so
 * that both record kinds grow and store their levels alike. The reading constructor and Serialize
 * must keep the same field order.
 */
#include "data/WarBaseData.h"

#include <fmt/format.h>

#include "data/KeyedTableFile.h"
#include "data/TroopData.h"

namespace data {

WarBaseData::WarBaseData(core::BinaryReader& reader) {
    Name = reader.ReadString("Name");
    MType = static_cast<TroopType>(reader.ReadByte("MType"));
    if (!IsCommanderKind(MType))
        reader.Fail("MType", fmt::format("{} is not a commander kind", EnumValue(MType)));
    LabelRecordWithKey(reader, MType);
    BaseAttrForLevel = TroopData::ReadLevels(reader);
    BType = ReadNamedEnum<BulletType>(reader, "BType");
    // Cast without a name check, unlike BType above, so a byte such as 7 survives a read and write
    // unchanged.
    Money = static_cast<MoneyType>(reader.ReadByte("Money"));
    BgSize = reader.ReadFloat("BgSize");
}

WarBaseData::WarBaseData(TroopType warBaseType, const SourceRecord& options) : MType(warBaseType) {
    Name = options.String("name");
    BaseAttrForLevel = TroopData::LoadBaseAttr(options);
    BType = options.Enum<BulletType>("bulletType");
    const int32_t money = options.Int("moneyType");
    // The currency is authored as a number and stored in one byte, hence this range.
    if (money < 0 || money > 255) options.Fail("moneyType", fmt::format("{} is outside 0..255", money));
    Money = static_cast<MoneyType>(money);
    // Taken as authored, whereas troop rows scale theirs.
    BgSize = options.Float("bgSize");
}

void WarBaseData::Serialize(core::BinaryWriter& writer) const {
    writer.WriteString(Name);
    writer.WriteByte(EnumValue(MType), "MType");
    TroopData::WriteLevels(writer, BaseAttrForLevel);
    writer.WriteByte(EnumValue(BType), "BType");
    writer.WriteByte(EnumValue(Money), "Money");
    writer.WriteFloat(BgSize);
}

}  // namespace data
