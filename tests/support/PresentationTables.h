#pragma once
// Stand-in presentation tables until the art pipeline bakes real ones: a generated atlas for
// every troop kind on both sides and every commander kind, and an effect sheet with frames for
// every clip, on top of the built effect table. The pictures are drawn from code, the same bytes
// on every run: each troop kind a seen-from-above silhouette of its own (weapon pointing along
// the unit's facing, +y) in its side's colour with a dark outline, commanders larger and in a
// colour of their kind; effects as discs, bars, lines, arrows and bursts. Loaded once per
// process; repeated calls only reload the effect table. Main thread only.
#include <cstdint>
#include <vector>

#include "data/TroopType.h"
#include "presentation/UnitTexAnimRecord.h"
#include "presentation/WarParticleSheet.h"

namespace testsupport {

// One stand-in atlas record with the pixels it views. Move-only: a copy's record would still
// view the original's pixels.
struct StandInAtlas {
    StandInAtlas() = default;
    StandInAtlas(StandInAtlas&&) = default;
    StandInAtlas& operator=(StandInAtlas&&) = default;
    StandInAtlas(const StandInAtlas&) = delete;
    StandInAtlas& operator=(const StandInAtlas&) = delete;

    std::vector<uint8_t> pixels;
    presentation::UnitTexAnimRecord record;
};

// Pixels a side of one atlas cell.
inline constexpr int32_t STAND_IN_CELL_PIXELS = 32;

// Width and height in world units of the stand-in pictures of `type` (one grid cell is 1.2).
float StandInUnitSize(data::TroopType type);
StandInAtlas MakeStandInAtlas(data::TroopType type, bool isPlayer, bool detailed);

// The stand-in effect sheet with its pixels: `frames` frames for every clip. Move-only, as above.
struct StandInSheet {
    StandInSheet() = default;
    StandInSheet(StandInSheet&&) = default;
    StandInSheet& operator=(StandInSheet&&) = default;
    StandInSheet(const StandInSheet&) = delete;
    StandInSheet& operator=(const StandInSheet&) = delete;

    std::vector<uint8_t> pixels;
    presentation::WarParticleSheet sheet;
};
StandInSheet MakeStandInSheet(int32_t frames);

void LoadPresentationTables();

}  // namespace testsupport
