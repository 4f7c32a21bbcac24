/*
 * Builds troop records from the binary table or from an authored row, and writes them back in the
 * binary form. The reading constructor and Serialize mirror each other field by field, with count
 * bytes ahead of the levels, favourites and preferences. An authored row gives only level 0; the
 * higher levels, the background size and the background effect are derived here, so the binary
 * form already carries the results. The level helpers are static because commander records use the
 * same level table.
 */
#include "data/TroopData.h"

#include <fmt/format.h>

#include <cmath>

#include "data/KeyedTableFile.h"

namespace data {
namespace {

// One level step: value x 1.05 in float, rounded to nearest with halves to even (the default
// rounding mode). 10 x 1.05f is exactly 10.5f and stays 10; 110 x 1.05f is 115.49999f and gives 115.
int32_t NextLevelValue(const SourceRecord& options, const char* key, int32_t value, int32_t level) {
    const float scaled = std::nearbyint(static_cast<float>(value) * 1.05f);
    // Checked before the cast, since converting an out-of-range float to int32 is undefined. The
    // upper bound is exclusive: 2147483648 is exact in float, 2147483647 is not.
    if (!(scaled >= -2147483648.0f && scaled < 2147483648.0f))
        options.Fail(key, fmt::format("level {} value {} leaves the 32-bit range", level, scaled));
    return static_cast<int32_t>(scaled);
}

}  // namespace

std::vector<TroopAttribute> TroopData::LoadBaseAttr(const SourceRecord& options) {
    std::vector<TroopAttribute> levels(LEVEL_COUNT);
    levels[0].LoadDatas(options);
    for (int32_t k = 1; k < LEVEL_COUNT; ++k) {
        // The copy carries the other eight attributes unchanged through all levels. Live and
        // Attack build on the rounded value of the level before, so 100 runs 105, 110, 115, 121,
        // where a single unrounded calculation would end at 122.
        levels[k] = levels[k - 1];
        levels[k].Live = NextLevelValue(options, "hitpoints", levels[k - 1].Live, k);
        levels[k].Attack = NextLevelValue(options, "attack", levels[k - 1].Attack, k);
    }
    return levels;
}

std::vector<TroopAttribute> TroopData::ReadLevels(core::BinaryReader& reader) {
    const int32_t count = reader.ReadByte("level count");
    if (count != LEVEL_COUNT)
        reader.Fail("level count", fmt::format("{} levels, expected {}", count, LEVEL_COUNT));
    std::vector<TroopAttribute> levels(LEVEL_COUNT);
    for (auto& level : levels) level.LoadDatas(reader);
    return levels;
}

void TroopData::WriteLevels(core::BinaryWriter& writer, const std::vector<TroopAttribute>& levels) {
    writer.WriteByte(static_cast<int32_t>(levels.size()), "level count");
    for (const auto& level : levels) level.Serialize(writer);
}

TroopData::TroopData(core::BinaryReader& reader) {
    Name = reader.ReadString("Name");
    MType = static_cast<TroopType>(reader.ReadByte("MType"));
    // The key is checked before it labels the record.
    if (!IsTroopKind(MType)) reader.Fail("MType", fmt::format("{} is not a troop kind", EnumValue(MType)));
    LabelRecordWithKey(reader, MType);
    BaseAttrForLevel = ReadLevels(reader);
    BType = ReadNamedEnum<BulletType>(reader, "BType");
    const int32_t favourites = reader.ReadByte("favourite count");
    for (int32_t i = 0; i < favourites; ++i)
        FavoriteTargetList.Add(ReadNamedEnum<TroopType>(reader, "FavoriteTargetList"));
    const int32_t prefs = reader.ReadByte("preference count");
    // The array has a fixed length, so another count would leave the following fields read from
    // the wrong position.
    if (prefs != FORMATION_COUNT_PER_CMD)
        reader.Fail("preference count",
                    fmt::format("{} preferences, expected {}", prefs, FORMATION_COUNT_PER_CMD));
    for (auto& pref : FormationPref) pref = reader.ReadByte("FormationPref");
    MainColor = ReadNamedEnum<TroopColorType>(reader, "MainColor");
    BgType = ReadNamedEnum<WarParticleType>(reader, "BgType");
    BgSize = reader.ReadFloat("BgSize");
}

TroopData::TroopData(TroopType troopType, const SourceRecord& options) : MType(troopType) {
    Name = options.String("name");
    BaseAttrForLevel = LoadBaseAttr(options);
    BType = options.Enum<BulletType>("bulletType");
    for (const auto& name : options.NameList("favorite"))
        FavoriteTargetList.Add(options.EnumNamed<TroopType>("favorite", name));
    for (int32_t index : options.IntList("formationPref")) {
        // Must precede the array access below. The text "0;4;5" gives 1,0,0,0,1,1,0,0; a repeated
        // index changes nothing.
        if (index < 0 || index >= FORMATION_COUNT_PER_CMD)
            options.Fail("formationPref", fmt::format("formation index {} is outside 0..7", index));
        FormationPref[index] = 1;
    }
    MainColor = options.Enum<TroopColorType>("color");
    const int32_t bg = options.Int("bgSize");
    // Each step above 1 adds 0.6: authored 1 gives 1.0, 2 gives 1.6 and 3 gives 2.2.
    BgSize = (static_cast<float>(bg) - 1.0f) * 1.2f * 0.5f + 1.0f;
    // Chosen by the authored integer, not the scaled size; every value except 1 selects UNIT_BG_B.
    BgType = bg == 1 ? WarParticleType::UNIT_BG : WarParticleType::UNIT_BG_B;
}

// Changing the order or width of a field here requires the same change in the reading constructor.
void TroopData::Serialize(core::BinaryWriter& writer) const {
    writer.WriteString(Name);
    writer.WriteByte(EnumValue(MType), "MType");
    WriteLevels(writer, BaseAttrForLevel);
    writer.WriteByte(EnumValue(BType), "BType");
    writer.WriteByte(FavoriteTargetList.size, "favourite count");
    for (TroopType favourite : FavoriteTargetList)
        writer.WriteByte(EnumValue(favourite), "FavoriteTargetList");
    writer.WriteByte(static_cast<int32_t>(FormationPref.size()), "preference count");
    for (int32_t pref : FormationPref) writer.WriteByte(pref, "FormationPref");
    writer.WriteByte(EnumValue(MainColor), "MainColor");
    writer.WriteByte(EnumValue(BgType), "BgType");
    writer.WriteFloat(BgSize);
}

}  // namespace data
