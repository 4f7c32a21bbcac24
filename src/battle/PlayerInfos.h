#pragma once
// One side of a battle: who plays it, which half of the field it holds, whether this device
// drives it, its display name, its army and its colour. Created by the player manager when a
// battle is set up and kept for that battle; formations, troops and commanders hold a pointer
// to their side's record, so it must outlive every battle object that names it.
#include <cstdint>
#include <string>

#include "core/MFList.h"
#include "data/FormationWarData.h"
#include "platform/Math.h"

namespace battle {

struct PlayerInfos {
    int32_t PlayerId = 0;
    // The player's side: the right-hand half of the field.
    bool IsPlayer = false;
    // Driven by this device.
    bool IsControlled = false;
    std::string Name;
    // One entry per formation the side fields, each with its army slot.
    core::MFList<data::FormationWarData> FDataList;
    platform::Color MainColor;
};

}  // namespace battle
