/*
 * Holds the scoring marks of one formation shape, reads them from a binary record or an authored
 * row, writes them back and adds up a score. The column and prefix tables below drive both
 * constructors and the writer, so the three agree on field order and names. A record is two index
 * bytes followed by one mark group per own attack kind, each group reading and writing its own
 * part.
 */
#include "ai/FormationAIData.h"

#include <fmt/format.h>

#include <charconv>
#include <stdexcept>
#include <string>

#include "data/KeyedTableFile.h"

namespace ai {
namespace {

// The position in this array is the index into Enemy_ATKType and must match ATK_TYPE_INDEX_LR and
// ATK_TYPE_INDEX_MELEE. It also sets the byte order in the file, so reordering the names changes
// the format.
constexpr std::array<std::string_view, FormationAIData::MarkGroup::ATK_TYPE_COUNT> kAtkColumns = {
    "Enemy_LR", "Enemy_Melee"};
constexpr std::string_view kKillColumn = "Kill";
constexpr std::array<std::string_view, FormationAIData::MarkGroup::ORIENTATION_COUNT> kOrientationColumns = {
    "Ori_Front", "Ori_Top", "Ori_Back", "Ori_Down"};
// Entry 0 labels MarkBaseATKType[0] and entry 1 labels MarkBaseATKType[1], both in the file and in
// the authored columns.
constexpr std::array<std::string_view, 2> kGroupPrefixes = {"L_", "M_"};

std::string Column(std::string_view pre, std::string_view name) {
    return fmt::format("{}{}", pre, name);
}

int32_t ReadMark(const data::SourceRecord& options, const std::string& column) {
    if (!options.Has(column)) return 0;
    int32_t mark = options.Int(column);
    if (mark < 0 || mark > 255) options.Fail(column, fmt::format("mark {} is outside 0..255", mark));
    return mark;
}

}  // namespace

// Reads seven bytes: two attack-kind marks, the kill mark, then four orientation marks. Two groups
// take 14 bytes, and with the two index bytes before them that makes the 16 of RECORD_SIZE.
FormationAIData::MarkGroup::MarkGroup(core::BinaryReader& reader, std::string_view Pre) {
    for (size_t i = 0; i < kAtkColumns.size(); ++i)
        Enemy_ATKType[i] = reader.ReadByte(Column(Pre, kAtkColumns[i]));
    KillEnemy = reader.ReadByte(Column(Pre, kKillColumn));
    for (size_t i = 0; i < kOrientationColumns.size(); ++i)
        Enemy_Orientation[i] = reader.ReadByte(Column(Pre, kOrientationColumns[i]));
}

FormationAIData::MarkGroup::MarkGroup(std::string_view Pre, const data::SourceRecord& options) {
    for (size_t i = 0; i < kAtkColumns.size(); ++i)
        Enemy_ATKType[i] = ReadMark(options, Column(Pre, kAtkColumns[i]));
    KillEnemy = ReadMark(options, Column(Pre, kKillColumn));
    for (size_t i = 0; i < kOrientationColumns.size(); ++i)
        Enemy_Orientation[i] = ReadMark(options, Column(Pre, kOrientationColumns[i]));
}

void FormationAIData::MarkGroup::Serialize(core::BinaryWriter& writer, std::string_view Pre) const {
    for (size_t i = 0; i < kAtkColumns.size(); ++i)
        writer.WriteByte(Enemy_ATKType[i], Column(Pre, kAtkColumns[i]));
    writer.WriteByte(KillEnemy, Column(Pre, kKillColumn));
    for (size_t i = 0; i < kOrientationColumns.size(); ++i)
        writer.WriteByte(Enemy_Orientation[i], Column(Pre, kOrientationColumns[i]));
}

// With a front mark of 10, a kill mark of 50 and a melee mark of 20, a front target scores 60 when
// the flag is set and 30 as an ordinary melee target. The attack index is checked after the
// flagged return, so its value does not matter for a commander target.
int32_t FormationAIData::MarkGroup::CalMark(int32_t atkIndex, int32_t orientationIndex,
                                            bool isTargetOnEnemyCMD) const {
    if (orientationIndex < 0 || orientationIndex >= ORIENTATION_COUNT)
        throw std::out_of_range(
            fmt::format("CalMark: orientation index {} is outside 0..3", orientationIndex));
    if (isTargetOnEnemyCMD) return Enemy_Orientation[orientationIndex] + KillEnemy;
    if (atkIndex < 0 || atkIndex >= ATK_TYPE_COUNT)
        throw std::out_of_range(fmt::format("CalMark: attack kind index {} is outside 0..1", atkIndex));
    return Enemy_Orientation[orientationIndex] + Enemy_ATKType[atkIndex];
}

FormationAIData::FormationAIData(core::BinaryReader& reader) {
    const int32_t type = reader.ReadByte("AIGroupType");
    if (type > MAX_FORMATION_INDEX) reader.Fail("AIGroupType", fmt::format("{} is outside 0..7", type));
    // The range check comes before the cast, so an out-of-range byte never becomes an enum value.
    AIGroupType = static_cast<data::FormationAIGroupType>(type);
    data::LabelRecordWithKey(reader, AIGroupType);
    MainForIndex = reader.ReadByte("MainForIndex");
    if (MainForIndex > MAX_FORMATION_INDEX)
        reader.Fail("MainForIndex", fmt::format("formation index {} is outside 0..7", MainForIndex));
    for (size_t i = 0; i < MarkBaseATKType.size(); ++i)
        MarkBaseATKType[i] = MarkGroup(reader, kGroupPrefixes[i]);
}

FormationAIData::FormationAIData(const data::SourceRecord& options) {
    const std::string typeName = options.String("Type");
    AIGroupType = options.EnumNamed<data::FormationAIGroupType>("Type", typeName);
    const size_t underscore = typeName.find('_');
    // For "SINGLE_3" the underscore is at 6 and parsing starts at the "3". Without an underscore
    // the start equals the end, which keeps the pointer inside the string until the failure is
    // reported below.
    const char* first =
        typeName.data() + (underscore == std::string::npos ? typeName.size() : underscore + 1);
    const char* last = typeName.data() + typeName.size();
    auto [end, ec] = std::from_chars(first, last, MainForIndex);
    // The number must run to the end of the name, so trailing characters after the digits are
    // refused too.
    if (underscore == std::string::npos || ec != std::errc() || end != last)
        options.Fail("Type", fmt::format("'{}' has no formation index after its first underscore", typeName));
    // from_chars accepts a minus sign, so the lower bound needs its own test.
    if (MainForIndex < 0 || MainForIndex > MAX_FORMATION_INDEX)
        options.Fail("Type", fmt::format("formation index {} is outside 0..7", MainForIndex));
    for (size_t i = 0; i < MarkBaseATKType.size(); ++i)
        MarkBaseATKType[i] = MarkGroup(kGroupPrefixes[i], options);
}

void FormationAIData::Serialize(core::BinaryWriter& writer) const {
    const int32_t type = data::EnumValue(AIGroupType);
    // Both indexes are public fields and may have changed since construction, so they are checked
    // again before the first byte is written.
    if (type < 0 || type > MAX_FORMATION_INDEX)
        throw core::DataError(fmt::format("field AIGroupType: {} is outside 0..7", type));
    if (MainForIndex < 0 || MainForIndex > MAX_FORMATION_INDEX)
        throw core::DataError(
            fmt::format("field MainForIndex: formation index {} is outside 0..7", MainForIndex));
    writer.WriteByte(type, "AIGroupType");
    writer.WriteByte(MainForIndex, "MainForIndex");
    for (size_t i = 0; i < MarkBaseATKType.size(); ++i)
        MarkBaseATKType[i].Serialize(writer, kGroupPrefixes[i]);
}

}  // namespace ai
