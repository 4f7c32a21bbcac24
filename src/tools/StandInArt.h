#pragma once
// The stand-in pictures the game draws until the art pipeline bakes real ones: an atlas for every
// troop kind on both sides and every commander kind, an effect sheet with frames for every clip,
// a portrait icon per kind and the eight formation icons. Drawn from code, the same bytes on
// every run: each troop kind a seen-from-above silhouette of its own (weapon pointing along the
// unit's facing, +y) in its side's colour with a dark outline, commanders larger and in a colour
// of their kind; effects as discs, bars, lines, arrows and bursts; a formation icon is the
// shape's grid of slots. Pure functions of their inputs; any thread.
#include <cstdint>
#include <vector>

#include "data/FormationData.h"
#include "data/TroopType.h"
#include "platform/render/Image.h"
#include "presentation/UnitTexAnimRecord.h"
#include "presentation/WarParticleSheet.h"

namespace tools {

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
// Pixels a side of a formation icon.
inline constexpr int32_t STAND_IN_FORMATION_ICON_PIXELS = 140;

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

// The portrait of `type` on the player's side: its idle picture on a dark disc, 1024 x 1024
// RGBA, bottom row first (the icon files' layout).
std::vector<uint8_t> MakeStandInIcon(data::TroopType type);

// Shape `formIndex` (0..7) of `formation` as the player sees it, the front to the left: one
// square per troop slot, coloured by sub-formation, and the commander's cell in gold.
platform::Image MakeStandInFormationIcon(const data::FormationData& formation, int32_t formIndex);

}  // namespace tools
