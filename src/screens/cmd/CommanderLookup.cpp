/*
 * Gathers a commander's table rows into one bundle of references and turns them into the texts and
 * icons that the commander screens share. For either returns a complete bundle or throws, so the
 * display methods use its references without null checks. Names and prices depend on the
 * commander's data, while the level badge needs only an index.
 */
#include "screens/cmd/CommanderLookup.h"

#include <stdexcept>
#include <string>

#include "data/EnumNames.h"
#include "data/FormationManager.h"
#include "data/TroopsManager.h"
#include "data/WarBaseManager.h"
#include "platform/i18n/Localization.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UILabel.h"
#include "progress/EconomyTables.h"
#include "screens/CurrencyLblCtrl.h"

namespace screens {

CommanderLookup CommanderLookup::For(data::TroopType cmdType) {
    const auto missing = [cmdType](const char* what) {
        return std::out_of_range("commander " + data::EnumLabel(cmdType) + " has no " + what);
    };
    // Only the raw pointer is kept, so the row must stay owned by the table and not by the pointer
    // returned here.
    const data::FormationData* formation =
        data::FormationManager::Instance().GetFormationDataByType(cmdType).get();
    if (formation == nullptr) throw missing("formation data");
    const data::WarBaseData* commander = data::WarBaseManager::Instance().GetWarBaseDataByType(cmdType);
    if (commander == nullptr) throw missing("commander data");
    // Has to follow the formation check, because the unit type is read from that row.
    const data::TroopData* troop = data::TroopsManager::Instance().GetTroopDataByType(formation->UnitType);
    if (troop == nullptr) throw missing("troop data");
    return {*formation, *commander, *troop};
}

std::string CommanderLookup::ShownName(const progress::UGCInfos::FormationInfos* entry) const {
    if (entry != nullptr && !entry->Alias().empty()) return entry->Alias();
    return platform::Localization::Instance().Get(commander.Name);
}

void CommanderLookup::ShowPrice(int32_t costIndex, platform::SceneObject& goldIcon,
                                platform::SceneObject& gemIcon, platform::UILabel& price) const {
    const bool gems = PricedInGems();
    // The currency picks the table as well as the icon. An index outside the table makes at()
    // throw, and a negative one does too, since the cast turns it into a huge number.
    const auto& table = gems ? progress::EconomyTables::DIAMONDS_COST_REFS_LEVELS
                             : progress::EconomyTables::COINS_COST_REFS_LEVELS;
    goldIcon.SetActive(!gems);
    gemIcon.SetActive(gems);
    price.SetText(CurrencyLblCtrl::FormatAmount(table.at(static_cast<size_t>(costIndex)).GetVal()));
}

void ShowCMDLevel(platform::UILabel& label, int32_t levelIndex) {
    label.SetText(std::to_string(levelIndex + 1));
    // True from MAX_LEVEL_INDEX upwards: index 7 shows "8" plain, index 8 shows "9" with the
    // gradient.
    label.SetGradient(levelIndex > progress::UGCInfos::FormationInfos::MAX_LEVEL_INDEX - 1);
}

}  // namespace screens
