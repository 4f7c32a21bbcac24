#pragma once
// Armies on the command line: comma-separated formations "[N*]KIND[:LEVEL[:SHAPE]]", KIND a troop
// kind ("SWORD", the first commander leading it) or a commander kind ("CMD_ARCHER_1"), LEVEL the
// level index 0..8 (default given), SHAPE 0..7 (default: the first shape the troops prefer), N
// a repeat count. "9*SWORD:8,ARCHER:2:5". Army slots follow the order. Needs the troop and
// formation tables loaded.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/FormationWarData.h"

namespace tools {

class ArmyNotation {
public:
    // Throws std::invalid_argument naming the entry that cannot be read.
    static std::vector<data::FormationWarData> Parse(std::string_view notation, int32_t defaultLevel);
    // The same notation with every field given, one entry per formation: "CMD_SWORDSMAN_1:8:0,...".
    static std::string Describe(const std::vector<data::FormationWarData>& army);
};

}  // namespace tools
