#pragma once
// The particle sprite sheet "DB/SP" as it lies on disk: one RGBA picture holding every effect's
// frames, and the frame rectangles in normalised sheet coordinates (origin lower-left), each
// tagged with the clip it belongs to. A clip's frames are its entries in file order; entries of
// different clips may interleave. The single reader and writer of the format: the particle
// manager loads with Read, whatever assembles the sheet writes with WriteFile. `pixels` is a
// view: after Read it points into the file bytes, so those must outlive the sheet.
#include <cstdint>
#include <span>
#include <vector>

#include "core/BinaryReader.h"
#include "platform/Math.h"
#include "presentation/ParticleAnimType.h"

namespace presentation {

struct WarParticleSheet {
    static constexpr const char* SMALL_WAR_PARTICLES_TEX_DATA_PATH = "DB/SP";
    static constexpr size_t ENTRY_BYTES = 20;

    struct Entry {
        ParticleAnimType animType = ParticleAnimType::NONE;
        platform::Rect rect;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    int32_t width = 0;
    int32_t height = 0;
    // width * height RGBA pixels, bottom row first.
    std::span<const uint8_t> pixels;
    std::vector<Entry> entries;

    // The whole file; refuses a sheet size outside 1..8192, a negative count, an unknown clip,
    // a rectangle outside 0..1 and trailing bytes, with a DataError naming the field.
    static WarParticleSheet Read(std::span<const uint8_t> bytes, const std::string& source);
    // Throws DataError when the pixels do not match the size.
    std::vector<uint8_t> WriteFile() const;
};

}  // namespace presentation
