/*
 * Converts between the icon file bytes and a list of records. ReadFile checks the count against
 * the size before it reserves anything, then reads type and pixels per icon and demands that
 * nothing is left over. Pixels are not copied on reading, so the byte buffer must outlive the
 * returned records.
 */
#include "presentation/UnitIconRecord.h"

#include <fmt/format.h>

#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"
#include "core/DataError.h"
#include "data/KeyedTableFile.h"

namespace presentation {

std::vector<UnitIconRecord> UnitIconRecord::ReadFile(std::span<const uint8_t> bytes,
                                                     const std::string& source) {
    core::BinaryReader reader(bytes, source);
    const int32_t count = reader.ReadInt32("count");
    // Dividing the bytes left avoids a product that could overflow. A record is 4,194,305 bytes,
    // so 8,388,610 bytes admit a count of 2 but not 3; a count that is too small passes here and
    // is caught by ExpectEnd.
    if (count < 0 || static_cast<size_t>(count) > reader.Remaining() / RECORD_BYTES)
        reader.Fail("count", fmt::format("{} icons of {} bytes do not fit in the {} bytes left", count,
                                         RECORD_BYTES, reader.Remaining()));
    std::vector<UnitIconRecord> icons;
    icons.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        reader.SetRecord(fmt::format("icon {}", i));
        UnitIconRecord icon;
        icon.MType = data::ReadNamedEnum<data::TroopType>(reader, "MType");
        data::LabelRecordWithKey(reader, icon.MType);
        icon.pixels = reader.ReadBytes(PIXEL_BYTES, "pixels");
        icons.push_back(icon);
    }
    // Clears the label, so trailing bytes are not blamed on the last icon.
    reader.SetRecord({});
    reader.ExpectEnd();
    return icons;
}

std::vector<uint8_t> UnitIconRecord::WriteFile(std::span<const UnitIconRecord> icons) {
    core::BinaryWriter writer;
    writer.Reserve(4 + icons.size() * RECORD_BYTES);
    writer.WriteInt32(static_cast<int32_t>(icons.size()));
    for (const auto& icon : icons) {
        if (icon.pixels.size() != PIXEL_BYTES)
            throw core::DataError(fmt::format("unit icon {}: {} pixel bytes, an icon needs {}",
                                              data::TroopTypeLabel(icon.MType), icon.pixels.size(),
                                              PIXEL_BYTES));
        writer.WriteByte(data::EnumValue(icon.MType), "MType");
        writer.WriteBytes(icon.pixels);
    }
    return writer.Take();
}

std::string UnitIconRecord::GroupPath(int32_t group) {
    return fmt::format("{0}_{1}", "DB/UID", group);
}

}  // namespace presentation
