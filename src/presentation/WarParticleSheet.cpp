/*
 * Reads and writes the sheet format: width, height, raw RGBA pixels, an entry count, then one clip
 * number and rectangle per entry. Read checks each size before relying on it and ends by requiring
 * that no bytes are left. WriteFile emits the same fields in the same order, so a layout change
 * has to be made in both.
 */
#include "presentation/WarParticleSheet.h"

#include <fmt/format.h>

#include "core/BinaryWriter.h"
#include "core/DataError.h"
#include "platform/render/Texture.h"

namespace presentation {

namespace {

// A packer's sums may overshoot 1 by a rounding step.
bool InUnitRange(float v) {
    // 1.00005 passes and 1.001 does not. NaN fails too, because both comparisons are false for it.
    return v >= -1e-4f && v <= 1.0f + 1e-4f;
}

}  // namespace

WarParticleSheet WarParticleSheet::Read(std::span<const uint8_t> bytes, const std::string& source) {
    core::BinaryReader reader(bytes, source);
    WarParticleSheet sheet;
    sheet.width = reader.ReadInt32("width");
    if (sheet.width < 1 || sheet.width > platform::Texture::MAX_SIZE)
        reader.Fail("width", fmt::format("{} is outside 1..{}", sheet.width, platform::Texture::MAX_SIZE));
    sheet.height = reader.ReadInt32("height");
    if (sheet.height < 1 || sheet.height > platform::Texture::MAX_SIZE)
        reader.Fail("height", fmt::format("{} is outside 1..{}", sheet.height, platform::Texture::MAX_SIZE));
    // Four bytes per pixel, so a 64 x 32 sheet takes 8192 bytes. The checks above keep a negative
    // size from becoming a huge unsigned one here.
    sheet.pixels =
        reader.ReadBytes(static_cast<size_t>(sheet.width) * static_cast<size_t>(sheet.height) * 4, "pixels");
    const int32_t count = reader.ReadInt32("count");
    // Dividing the bytes left avoids an overflowing product and bounds the reserve below. With 50
    // bytes left, 50 / 20 = 2, so a count of 3 is refused.
    if (count < 0 || static_cast<size_t>(count) > reader.Remaining() / ENTRY_BYTES)
        reader.Fail("count",
                    fmt::format("{} entries do not fit in the {} bytes left", count, reader.Remaining()));
    sheet.entries.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        reader.SetRecord(fmt::format("entry {}", i));
        Entry entry;
        const int32_t type = reader.ReadInt32("ParticleAnimType");
        entry.animType = static_cast<ParticleAnimType>(type);
        if (data::EnumName(entry.animType).empty())
            reader.Fail("ParticleAnimType", fmt::format("{} is not a known clip", type));
        entry.rect.x = reader.ReadFloat("x");
        entry.rect.y = reader.ReadFloat("y");
        entry.rect.width = reader.ReadFloat("width");
        entry.rect.height = reader.ReadFloat("height");
        const auto& r = entry.rect;
        // The sign tests catch what the range tests miss: x = 0.5 with width = -0.2 has both
        // edges, 0.5 and 0.3, in range. Writing them as !(v >= 0) also refuses NaN, while a zero
        // size is accepted.
        if (!InUnitRange(r.x) || !InUnitRange(r.y) || !InUnitRange(r.x + r.width) ||
            !InUnitRange(r.y + r.height) || !(r.width >= 0.0f) || !(r.height >= 0.0f))
            reader.Fail("rectangle",
                        fmt::format("({}, {}, {}, {}) is not inside the sheet", r.x, r.y, r.width, r.height));
        sheet.entries.push_back(entry);
    }
    // Clearing the label keeps a trailing-bytes error from being blamed on the last entry.
    reader.SetRecord({});
    reader.ExpectEnd();
    return sheet;
}

std::vector<uint8_t> WarParticleSheet::WriteFile() const {
    if (width < 1 || height < 1 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        throw core::DataError(fmt::format("{}: {} pixel bytes for a {} x {} sheet",
                                          SMALL_WAR_PARTICLES_TEX_DATA_PATH, pixels.size(), width, height));
    core::BinaryWriter writer;
    // The 12 covers width, height and count. A 2 x 2 sheet with one entry needs 12 + 16 + 20 = 48
    // bytes.
    writer.Reserve(12 + pixels.size() + entries.size() * ENTRY_BYTES);
    writer.WriteInt32(width);
    writer.WriteInt32(height);
    writer.WriteBytes(pixels);
    writer.WriteInt32(static_cast<int32_t>(entries.size()));
    for (const auto& entry : entries) {
        // The clip number takes four bytes here, unlike its single byte in the effect table; with
        // four floats that makes the 20 of ENTRY_BYTES.
        writer.WriteInt32(data::EnumValue(entry.animType));
        writer.WriteFloat(entry.rect.x);
        writer.WriteFloat(entry.rect.y);
        writer.WriteFloat(entry.rect.width);
        writer.WriteFloat(entry.rect.height);
    }
    return writer.Take();
}

}  // namespace presentation
