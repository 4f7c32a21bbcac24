#pragma once
// One record of the "DB/TAT" files as it lies on disk: the troop type and side it draws, whether
// it carries 12 pictures per animation (detailed) or 8, its atlas and the frames of the idle,
// run and attack animations. The single reader and writer of the format: UnitTexAnim builds
// itself from Read, the baking tools write with Serialize / WriteFile. `pixels` is a view: after
// Read it points into the file bytes, so those must outlive the record.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"
#include "data/TroopType.h"
#include "presentation/FrameInfos.h"
#include "presentation/UnitAnimType.h"

namespace presentation {

struct UnitTexAnimRecord {
    static constexpr int32_t NORMAL_FRAME_COUNT = 8;
    static constexpr int32_t DETAILED_FRAME_COUNT = 12;
    static constexpr size_t FRAME_BYTES = 32;
    static constexpr size_t HEADER_BYTES = 11;

    data::TroopType MType = data::TroopType::DEFAULT;
    bool IsMoreDetailsVer = false;
    bool IsPlayer = false;
    int32_t width = 0;
    int32_t height = 0;
    // width * height RGBA pixels, bottom row first.
    std::span<const uint8_t> pixels;
    // Indexed by UnitAnimType; each holds FrameCount() frames.
    std::array<std::vector<UnitTexAnimFrame>, UNIT_ANIM_TYPE_COUNT> frames;

    int32_t FrameCount() const { return FrameCountFor(IsMoreDetailsVer); }
    static int32_t FrameCountFor(bool isMoreDetailsVer) {
        return isMoreDetailsVer ? DETAILED_FRAME_COUNT : NORMAL_FRAME_COUNT;
    }
    // Bytes one record occupies in a file.
    static size_t RecordSize(int32_t width, int32_t height, bool isMoreDetailsVer);

    // Refuses an unknown troop type and an atlas size outside 1..8192, and a record cut short,
    // with a DataError naming the field.
    static UnitTexAnimRecord Read(core::BinaryReader& reader);
    // Throws DataError when the pixels or frame lists do not match the sizes and frame count.
    void Serialize(core::BinaryWriter& writer) const;

    // A whole file: int32 count, then the records back to back.
    static std::vector<uint8_t> WriteFile(std::span<const UnitTexAnimRecord> records);
    // The resource path of group `group` ("DB/TAT_3").
    static std::string GroupPath(int32_t group);
};

}  // namespace presentation
