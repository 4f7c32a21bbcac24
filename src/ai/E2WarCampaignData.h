#pragma once
// One campaign level: the opponent's fixed army, in slot order. Built by the reading
// constructor from "DB/CD" (owned by E2WarCampaignManger) or, by the data build only, from an
// authored row. Both need the formation table loaded first. Read-only once loaded.
#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"
#include "core/MFList.h"
#include "data/FormationWarData.h"
#include "data/SourceRecord.h"

namespace ai {

class E2WarCampaignData {
public:
    // A level without an opponent would be won before it starts.
    static constexpr int32_t MIN_FORMATION_COUNT = 1;

    core::MFList<data::FormationWarData> FDataList;

    E2WarCampaignData() = default;
    // A formation-count byte, then that many 4-byte formation records.
    explicit E2WarCampaignData(core::BinaryReader& reader);
    // "CMD" is the formation count F; slot s (0..F-1) reads the columns "3s" (the troop kind
    // the commander leads), "3s+1" (level index) and "3s+2" (initial shape).
    explicit E2WarCampaignData(const data::SourceRecord& options);

    void Serialize(core::BinaryWriter& writer) const;
};

}  // namespace ai
