/*
 * Converts unit animation records between their binary layout and memory, in both directions. Read
 * and Serialize must go through the same fields in the same order: type, two flags, atlas size,
 * pixels, then the frames of each animation. The format stores no frame count; the detail flag
 * decides it, so it has to be known before the frames are read. WriteFile puts a record count in
 * front and relies on RecordSize to reserve the space, so a change of layout has to reach the size
 * constants too.
 */
#include "presentation/UnitTexAnimRecord.h"

#include <fmt/format.h>

#include "core/DataError.h"
#include "data/KeyedTableFile.h"
#include "platform/render/Texture.h"

namespace presentation {

namespace {

// Indexed by animation number, in the order the frame lists lie in the file.
constexpr const char* ANIM_FIELDS[UNIT_ANIM_TYPE_COUNT] = {"idle frames", "run frames", "attack frames"};

bool ReadFlag(core::BinaryReader& reader, std::string_view field) {
    // Any nonzero byte counts as true, while Serialize writes just 0 or 1, so a flag stored as 2
    // comes back out as 1.
    return reader.ReadByte(field) != 0;
}

}  // namespace

size_t UnitTexAnimRecord::RecordSize(int32_t width, int32_t height, bool isMoreDetailsVer) {
    // The header is three single bytes and two int32 values, 11 in all. A 64 x 32 atlas with 8
    // frames per animation takes 11 + 8192 + 3 * 8 * 32 = 8971 bytes.
    return HEADER_BYTES + static_cast<size_t>(width) * static_cast<size_t>(height) * 4 +
           UNIT_ANIM_TYPE_COUNT * static_cast<size_t>(FrameCountFor(isMoreDetailsVer)) * FRAME_BYTES;
}

UnitTexAnimRecord UnitTexAnimRecord::Read(core::BinaryReader& reader) {
    UnitTexAnimRecord record;
    record.MType = data::ReadNamedEnum<data::TroopType>(reader, "MType");
    data::LabelRecordWithKey(reader, record.MType);
    record.IsMoreDetailsVer = ReadFlag(reader, "IsMoreDetailsVer");
    record.IsPlayer = ReadFlag(reader, "IsPlayer");
    record.width = reader.ReadInt32("width");
    // Both dimensions are checked before the pixel read, because a negative value cast to size_t
    // would become an enormous byte count.
    if (record.width < 1 || record.width > platform::Texture::MAX_SIZE)
        reader.Fail("width", fmt::format("{} is outside 1..{}", record.width, platform::Texture::MAX_SIZE));
    record.height = reader.ReadInt32("height");
    if (record.height < 1 || record.height > platform::Texture::MAX_SIZE)
        reader.Fail("height", fmt::format("{} is outside 1..{}", record.height, platform::Texture::MAX_SIZE));
    record.pixels = reader.ReadBytes(
        static_cast<size_t>(record.width) * static_cast<size_t>(record.height) * 4, "pixels");
    const int32_t n = record.FrameCount();
    for (int32_t anim = 0; anim < UNIT_ANIM_TYPE_COUNT; ++anim) {
        auto& list = record.frames[static_cast<size_t>(anim)];
        list.resize(static_cast<size_t>(n));
        for (auto& frame : list) {
            // Height comes before Width, the reverse of the usual order. The eight floats make up
            // the 32 bytes of FRAME_BYTES, and swapping any two here without doing so in Serialize
            // would break existing files.
            frame.Height = reader.ReadFloat(ANIM_FIELDS[anim]);
            frame.Width = reader.ReadFloat(ANIM_FIELDS[anim]);
            frame.Offset.x = reader.ReadFloat(ANIM_FIELDS[anim]);
            frame.Offset.y = reader.ReadFloat(ANIM_FIELDS[anim]);
            frame.UV.x = reader.ReadFloat(ANIM_FIELDS[anim]);
            frame.UV.y = reader.ReadFloat(ANIM_FIELDS[anim]);
            frame.UV.width = reader.ReadFloat(ANIM_FIELDS[anim]);
            frame.UV.height = reader.ReadFloat(ANIM_FIELDS[anim]);
        }
    }
    return record;
}

void UnitTexAnimRecord::Serialize(core::BinaryWriter& writer) const {
    const std::string key = data::TroopTypeLabel(MType);
    // The size test alone is not enough: a 0 x 0 atlas with no pixels would pass it, and so would
    // two negative sides whose product is positive.
    if (pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4 || width < 1 ||
        height < 1)
        throw core::DataError(fmt::format("unit animation {}: {} pixel bytes for a {} x {} atlas", key,
                                          pixels.size(), width, height));
    // Checked before the first byte is written, so a refused record leaves nothing of itself in
    // the writer.
    for (int32_t anim = 0; anim < UNIT_ANIM_TYPE_COUNT; ++anim)
        if (frames[static_cast<size_t>(anim)].size() != static_cast<size_t>(FrameCount()))
            throw core::DataError(fmt::format("unit animation {}: {} has {} frames, the record needs {}", key,
                                              ANIM_FIELDS[anim], frames[static_cast<size_t>(anim)].size(),
                                              FrameCount()));
    writer.Reserve(RecordSize(width, height, IsMoreDetailsVer));
    writer.WriteByte(data::EnumValue(MType), "MType");
    writer.WriteByte(IsMoreDetailsVer ? 1 : 0, "IsMoreDetailsVer");
    writer.WriteByte(IsPlayer ? 1 : 0, "IsPlayer");
    writer.WriteInt32(width);
    writer.WriteInt32(height);
    writer.WriteBytes(pixels);
    for (const auto& list : frames)
        for (const auto& frame : list) {
            writer.WriteFloat(frame.Height);
            writer.WriteFloat(frame.Width);
            writer.WriteFloat(frame.Offset.x);
            writer.WriteFloat(frame.Offset.y);
            writer.WriteFloat(frame.UV.x);
            writer.WriteFloat(frame.UV.y);
            writer.WriteFloat(frame.UV.width);
            writer.WriteFloat(frame.UV.height);
        }
}

std::vector<uint8_t> UnitTexAnimRecord::WriteFile(std::span<const UnitTexAnimRecord> records) {
    core::BinaryWriter writer;
    // Starts at 4 for the leading int32 count; an empty span therefore gives a file of just those
    // four bytes, holding zero.
    size_t total = 4;
    for (const auto& record : records)
        total += RecordSize(record.width, record.height, record.IsMoreDetailsVer);
    writer.Reserve(total);
    writer.WriteInt32(static_cast<int32_t>(records.size()));
    // An exception from any record leaves before Take, so the caller never receives a partial
    // file.
    for (const auto& record : records) record.Serialize(writer);
    return writer.Take();
}

std::string UnitTexAnimRecord::GroupPath(int32_t group) {
    return fmt::format("{0}_{1}", "DB/TAT", group);
}

}  // namespace presentation
