#pragma once
// One formation to be fielded: the commander kind's formation record, the army slot, the level
// index and the shape it enters in. Made when a battle is set up (from the progress record, a
// generated opponent or campaign data) and held by the command items; 4 bytes when stored.
// Every constructor needs the formation table loaded, and refuses a commander without formation
// data, a level outside 0..8 and a shape outside 0..7.
#include <cstdint>
#include <memory>

#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"
#include "data/FormationData.h"
#include "data/SourceRecord.h"

namespace data {

class FormationWarData {
public:
    std::shared_ptr<const FormationData> BaseData;
    int32_t SlotIndex = 0;
    int32_t ForLevelIndex = 0;
    int32_t InitFormIndex = 0;

    // An empty value (no formation) for containers that need one.
    FormationWarData() = default;
    // Throws std::out_of_range for an unknown commander or a level or shape out of range.
    FormationWarData(TroopType wbType, int32_t slotIndex, int32_t forLevelIndex, int32_t initFormationIndex);
    // Commander kind, slot, level, shape: one byte each.
    explicit FormationWarData(core::BinaryReader& reader);
    // The slot's values under the keys "3s" (a troop kind name; the formation is the first
    // leading that kind), "3s+1" (level) and "3s+2" (shape).
    FormationWarData(int32_t slotIndex, const SourceRecord& options);

    void Serialize(core::BinaryWriter& writer) const;
};

}  // namespace data
