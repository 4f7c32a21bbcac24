/*
 * Builds a fielded formation from plain values, from stored bytes or from a source record, and
 * writes it back as bytes. Each route resolves a kind to a shared record through FormationManager
 * and then applies the same two range checks, but refusals go out differently: as
 * std::out_of_range, through the reader or through the source record. Only the commander kind is
 * stored for the record, so reading back looks it up again in the table loaded at that time.
 */
#include "data/FormationWarData.h"

#include <fmt/format.h>

#include <stdexcept>
#include <string>

#include "data/DataLimits.h"
#include "data/FormationManager.h"
#include "data/KeyedTableFile.h"

namespace data {
namespace {
bool IsLevelIndex(int32_t v) {
    return v >= 0 && v <= MAX_LEVEL_INDEX;
}
bool IsFormationIndex(int32_t v) {
    return v >= 0 && v < FORMATION_COUNT_PER_CMD;
}
}  // namespace

// The table lookup runs in the initialiser list, so an unknown commander is refused before the
// level or shape is checked.
FormationWarData::FormationWarData(TroopType wbType, int32_t slotIndex, int32_t forLevelIndex,
                                   int32_t initFormationIndex)
    : BaseData(FormationManager::Instance().GetFormationDataByType(wbType)),
      SlotIndex(slotIndex),
      ForLevelIndex(forLevelIndex),
      InitFormIndex(initFormationIndex) {
    if (!IsLevelIndex(forLevelIndex))
        throw std::out_of_range(
            fmt::format("FormationWarData: level index {} is outside 0..8", forLevelIndex));
    if (!IsFormationIndex(initFormationIndex))
        throw std::out_of_range(
            fmt::format("FormationWarData: formation index {} is outside 0..7", initFormationIndex));
}

FormationWarData::FormationWarData(core::BinaryReader& reader) {
    const auto wbType = static_cast<TroopType>(reader.ReadByte("WBType"));
    auto& manager = FormationManager::Instance();
    // Asked first because GetFormationDataByType would throw std::out_of_range, while Fail ties
    // the problem to the field being read.
    if (!manager.HasFormationData(wbType))
        reader.Fail("WBType", fmt::format("commander kind {} has no formation data", TroopTypeLabel(wbType)));
    BaseData = manager.GetFormationDataByType(wbType);
    SlotIndex = reader.ReadByte("SlotIndex");
    ForLevelIndex = reader.ReadByte("ForLevelIndex");
    if (!IsLevelIndex(ForLevelIndex))
        reader.Fail("ForLevelIndex", fmt::format("{} is outside 0..8", ForLevelIndex));
    InitFormIndex = reader.ReadByte("InitFormIndex");
    if (!IsFormationIndex(InitFormIndex))
        reader.Fail("InitFormIndex", fmt::format("{} is outside 0..7", InitFormIndex));
}

FormationWarData::FormationWarData(int32_t slotIndex, const SourceRecord& options) : SlotIndex(slotIndex) {
    // Each slot owns three consecutive keys: slot 2 reads "6", "7" and "8".
    const std::string troopKey = std::to_string(slotIndex * 3);
    const std::string levelKey = std::to_string(slotIndex * 3 + 1);
    const std::string shapeKey = std::to_string(slotIndex * 3 + 2);
    const auto troopType = options.Enum<TroopType>(troopKey);
    // The source names the troops, not their commander; the commander kind comes with the record
    // found here.
    BaseData = FormationManager::Instance().GetFormationDataByTroopType(troopType);
    if (!BaseData)
        options.Fail(troopKey, fmt::format("no formation leads troop kind {}", TroopTypeLabel(troopType)));
    ForLevelIndex = options.Int(levelKey);
    if (!IsLevelIndex(ForLevelIndex))
        options.Fail(levelKey, fmt::format("level index {} is outside 0..8", ForLevelIndex));
    InitFormIndex = options.Int(shapeKey);
    if (!IsFormationIndex(InitFormIndex))
        options.Fail(shapeKey, fmt::format("formation index {} is outside 0..7", InitFormIndex));
}

void FormationWarData::Serialize(core::BinaryWriter& writer) const {
    // A default-constructed value has no record, hence no commander kind to write.
    if (!BaseData) throw core::DataError("FormationWarData: an empty formation cannot be written");
    // The order must match the reading constructor, since the bytes carry no field tags.
    writer.WriteByte(EnumValue(BaseData->WBType), "WBType");
    writer.WriteByte(SlotIndex, "SlotIndex");
    writer.WriteByte(ForLevelIndex, "ForLevelIndex");
    writer.WriteByte(InitFormIndex, "InitFormIndex");
}

}  // namespace data
