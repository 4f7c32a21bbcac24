/*
 * Builds one campaign level from a binary record or an authored row, and writes it back as the
 * same count byte and formation sequence that the reading constructor consumes. Formations are
 * appended in slot order.
 */
#include "ai/E2WarCampaignData.h"

#include <fmt/format.h>

namespace ai {

E2WarCampaignData::E2WarCampaignData(core::BinaryReader& reader) {
    const int32_t count = reader.ReadByte("formation count");
    if (count < MIN_FORMATION_COUNT) reader.Fail("formation count", "a level needs at least one formation");
    FDataList.Allocate(count);
    for (int32_t i = 0; i < count; ++i) FDataList.Add(data::FormationWarData(reader));
}

E2WarCampaignData::E2WarCampaignData(const data::SourceRecord& options) {
    const int32_t count = options.Int("CMD");
    // The upper limit comes from the file format, where the count is one byte; a row asking for
    // 256 formations is refused here.
    if (count < MIN_FORMATION_COUNT || count > 255)
        options.Fail("CMD", fmt::format("formation count {} is outside 1..255", count));
    FDataList.Allocate(count);
    for (int32_t slot = 0; slot < count; ++slot) FDataList.Add(data::FormationWarData(slot, options));
}

void E2WarCampaignData::Serialize(core::BinaryWriter& writer) const {
    if (FDataList.size < MIN_FORMATION_COUNT)
        throw core::DataError("field formation count: a level needs at least one formation");
    writer.WriteByte(FDataList.size, "formation count");
    for (const auto& formation : FDataList) formation.Serialize(writer);
}

}  // namespace ai
