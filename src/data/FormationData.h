#pragma once
// One commander kind's formation: the troop kind it leads, how many troops in which
// sub-formations, where the commander and every troop slot stand in each of the eight shapes
// (for both facings), and how the fight-power weight is shared. Built by the reading
// constructor from "DB/F" (owned by FormationManager) or, by the data build only, from the
// authored grids. Read-only once loaded; shared by reference. Slot order is meaningful: troops
// fill slots in list order, so the first slots are the ones kept as strength falls.
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"
#include "core/MFList.h"
#include "core/grid/WarPos.h"
#include "data/DataLimits.h"
#include "data/TroopAttribute.h"
#include "data/TroopType.h"
#include "platform/EngineRandom.h"

namespace data {

// A value held for the two facings a shape is stored in: orientation key 0 (as authored, the
// player's side) and key 2 (turned by 180 degrees, the opponent's side). Any other key is a
// programming error.
template <typename T>
struct ByOrientation {
    static constexpr int32_t KEY_LEFT = 0;
    static constexpr int32_t KEY_RIGHT = 2;

    T left{};
    T right{};

    T& operator[](int32_t key) { return key == KEY_LEFT ? left : key == KEY_RIGHT ? right : BadKey(key); }
    const T& operator[](int32_t key) const {
        return key == KEY_LEFT ? left : key == KEY_RIGHT ? right : BadKey(key);
    }

private:
    [[noreturn]] static T& BadKey(int32_t key) {
        throw std::out_of_range("formation positions are held for orientation keys 0 and 2, not " +
                                std::to_string(key));
    }
};

class FormationData {
public:
    static constexpr int32_t MAX_LEN_OF_FORMATION_EDGE = 7;
    static constexpr int32_t HALF_MAX_LEN_OF_FORMATION_EDGE = 3;
    static constexpr float TOTAL_FP_WEIGHT_FOR_FORMATION = 1.2f;
    static constexpr int32_t DEFAULT_INIT_FORMATION_INDEX = 4;
    static constexpr int32_t LOOSE_SQUARE_FORMATION_INDEX = 5;
    static constexpr int32_t LEFT_WEDGE_FORMATION_INDEX = 6;
    static constexpr int32_t RIGHT_WEDGE_FORMATION_INDEX = 7;
    // Rows of the authored source: a header, then seven grid rows per shape.
    static constexpr int32_t SOURCE_ROW_COUNT = 1 + MAX_LEN_OF_FORMATION_EDGE * FORMATION_COUNT_PER_CMD;

    class SubFormationData {
    public:
        int32_t FullStrength = 0;
        float FPWeight = 0.0f;
        // Per shape, the FullStrength slot positions in slot order; slot i of key 2 is slot i
        // of key 0 turned by 180 degrees.
        std::array<ByOrientation<core::MFList<core::WarPos>>, FORMATION_COUNT_PER_CMD> FPosInfos;
        // Working value of the source conversion: the commander cell slots are ordered around.
        core::WarPos curStandarPos;

        // Negative when p1 belongs before p2: nearer to curStandarPos first (grid distance), then
        // at equal distance the one more nearly straight along a row or column; 0 otherwise.
        int32_t CompareFormationPos(const core::WarPos& p1, const core::WarPos& p2) const;
    };

    TroopType WBType = TroopType::DEFAULT;
    std::array<ByOrientation<core::WarPos>, FORMATION_COUNT_PER_CMD> WBPosInfos;
    float WBFPWeight = 0.0f;
    int32_t TotalUnitStrength = 0;
    TroopType UnitType = TroopType::DEFAULT;
    std::vector<SubFormationData> SubFormationDatasArray;  // FullStrength ascending
    int32_t DeploymentSpaceCols = 0;

    // Refuses keys of the wrong family, positions outside -3..3, two slots (or a slot and the
    // commander) on one cell, a sub-formation without slots and strengths that do not add up to
    // TotalUnitStrength.
    explicit FormationData(core::BinaryReader& reader);
    // `datas`: the header [UnitType, WBFPWeight x 10, TotalUnitStrength, S], then for each shape
    // 0..7 its seven grid rows of seven cells (0 empty, 1 the commander, b the slot of
    // sub-formation (b mod 100) - 1). Tied slots are shuffled with `random`, so a fixed-seed
    // stream gives reproducible files. `where` names the source file and record in refusals.
    FormationData(TroopType wbType, const std::vector<std::vector<int32_t>>& datas,
                  platform::RandomStream& random, std::string_view where = "formation source");

    void Serialize(core::BinaryWriter& writer) const;

    // The attribute bonus a shape grants; callers pass 0..7.
    static TroopAttribute GetAttrAddByFormationIndex(int32_t formIndex);
};

using SubFormationData = FormationData::SubFormationData;

}  // namespace data
