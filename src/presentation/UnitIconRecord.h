#pragma once
// The icon files "DB/UID_1" to "DB/UID_3" as they lie on disk: an int32 count, then per icon
// the troop type byte and 1024 x 1024 RGBA pixels, bottom row first (no size is stored). The
// single reader and writer of the format: IconManager loads with ReadFile, the icon renderer
// writes with WriteFile. `pixels` is a view: after ReadFile it points into the file bytes.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/TroopType.h"

namespace presentation {

struct UnitIconRecord {
    static constexpr int32_t UNIT_ICON_SIZE = 1024;
    static constexpr size_t PIXEL_BYTES = static_cast<size_t>(UNIT_ICON_SIZE) * UNIT_ICON_SIZE * 4;
    static constexpr size_t RECORD_BYTES = 1 + PIXEL_BYTES;

    data::TroopType MType = data::TroopType::DEFAULT;
    std::span<const uint8_t> pixels;

    // Refuses an unknown troop type, a count that does not match the bytes and trailing bytes,
    // with a DataError naming the source, the icon and the field.
    static std::vector<UnitIconRecord> ReadFile(std::span<const uint8_t> bytes, const std::string& source);
    // Throws DataError for an icon whose pixels are not 1024 x 1024 x 4 bytes.
    static std::vector<uint8_t> WriteFile(std::span<const UnitIconRecord> icons);
    // "DB/UID_2".
    static std::string GroupPath(int32_t group);
};

}  // namespace presentation
