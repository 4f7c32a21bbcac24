#pragma once
// The three tables behind a commander on the commander screens: its formation, its commander
// data and the troop data of the formation's unit type. Every commander the screens show has
// all three; a missing one is a lookup error (std::out_of_range naming the commander type). The
// references point into the tables, which live for the process. Beside it, what the selection
// and the details window show alike: the name, the level badge and a price with its currency.
#include <cstdint>
#include <string>

#include "data/FormationData.h"
#include "data/TroopData.h"
#include "data/TroopType.h"
#include "data/WarBaseData.h"
#include "progress/UGCInfos.h"

namespace platform {
class SceneObject;
class UILabel;
}  // namespace platform

namespace screens {

struct CommanderLookup {
    const data::FormationData& formation;
    const data::WarBaseData& commander;
    const data::TroopData& troop;

    static CommanderLookup For(data::TroopType cmdType);
    bool PricedInGems() const { return commander.Money != data::WarBaseData::MoneyType::COINS; }
    // The entry's alias, or the localised commander name when there is no alias or no entry.
    std::string ShownName(const progress::UGCInfos::FormationInfos* entry) const;
    // Entry `costIndex` of the commander's cost table (0 unlocks, k buys level index k) shown on
    // `price`, with the gold or the gem icon.
    void ShowPrice(int32_t costIndex, platform::SceneObject& goldIcon, platform::SceneObject& gemIcon,
                   platform::UILabel& price) const;
};

// Level index + 1, with the label's gradient above level index 7.
void ShowCMDLevel(platform::UILabel& label, int32_t levelIndex);

}  // namespace screens
