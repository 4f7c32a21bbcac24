/*
 * Spends and pays out the player's gold and gems. A purchase checks that it is possible, checks
 * the balance, takes the price, changes the record and then saves; a refusal returns false before
 * anything is charged. Unlocking and upgrading share Charge, which picks currency and price table
 * by commander, while recruiting is priced in gold. The outcome of the save is not passed on, so
 * true means that the purchase stands in the record, not that it reached the disk.
 */
#include "progress/StoreUtils.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "data/WarBaseManager.h"
#include "progress/AdsManager.h"
#include "progress/EconomyTables.h"
#include "progress/ProgressUi.h"

namespace progress {

void StoreUtils::OpenStoreWnd() {
    ProgressUi::Current().OpenStoreWnd();
}

bool StoreUtils::IsPricedInGems(data::TroopType cmdType) {
    const data::WarBaseData* commander = data::WarBaseManager::Instance().GetWarBaseDataByType(cmdType);
    if (commander == nullptr)
        throw std::out_of_range(
            fmt::format("commander type {} has no commander data", static_cast<int32_t>(cmdType)));
    // Any money type other than COINS counts as gems, so a new type would be charged from the gem
    // table.
    return commander->Money != data::WarBaseData::MoneyType::COINS;
}

void StoreUtils::ShowNotEnoughDialog(bool gems) {
    ProgressUi::Current().ShowConfirmationWnd(gems ? NOT_ENOUGH_GEMS_MSG : NOT_ENOUGH_GOLDS_MSG, "Shop",
                                              "Dismiss", [] { OpenStoreWnd(); }, {});
}

// Returns 0 when there is no upgrade to sell: the commander has no entry, is locked or is at the
// last level.
int32_t StoreUtils::UpgradePrice(data::TroopType cmdType, const UGCInfos& record) {
    const UGCInfos::FormationInfos* entry = record.FindFormationInfos(cmdType);
    if (entry == nullptr || !entry->IsUnlocked() ||
        entry->ForLevelIndex() >= UGCInfos::FormationInfos::MAX_LEVEL_INDEX)
        return 0;
    const auto& table = IsPricedInGems(cmdType) ? EconomyTables::DIAMONDS_COST_REFS_LEVELS
                                                : EconomyTables::COINS_COST_REFS_LEVELS;
    // The entry is that of the level to be reached: a commander at index 2 pays entry 3, which is
    // 2000 gold or 48 gems.
    return table[static_cast<size_t>(entry->ForLevelIndex() + 1)].GetVal();
}

bool StoreUtils::CanAffordUpgrade(data::TroopType cmdType, const UGCInfos& record) {
    const int32_t price = UpgradePrice(cmdType, record);
    // Here 0 means no upgrade, not a free one; a balance check against 0 could otherwise report it
    // as affordable.
    if (price <= 0) return false;
    return IsPricedInGems(cmdType) ? record.CheckIfGemEnough(price) : record.CheckIfGoldEnough(price);
}

// Takes the price of reaching levelIndex: 0 for an unlock, the current index + 1 for an upgrade.
// The index goes into the table as given, so callers must rule out the last level first, as
// UpgradeCMD does. When the balance is too low it shows the dialog and leaves the record alone.
bool StoreUtils::Charge(data::TroopType cmdType, int32_t levelIndex, UGCInfos& record) {
    const bool gems = IsPricedInGems(cmdType);
    const auto& table =
        gems ? EconomyTables::DIAMONDS_COST_REFS_LEVELS : EconomyTables::COINS_COST_REFS_LEVELS;
    int32_t price = table[static_cast<size_t>(levelIndex)].GetVal();
    if (!(gems ? record.CheckIfGemEnough(price) : record.CheckIfGoldEnough(price))) {
        ShowNotEnoughDialog(gems);
        return false;
    }
    if (gems)
        record.AddGem(-price);
    else
        record.AddGold(-price);
    return true;
}

int32_t StoreUtils::RecruitPrice(int32_t unlockedSlotCount) {
    // With 1 slot open the next costs entry 1, 200 gold; with 3 open, entry 3, 2000 gold. A count
    // of 0 is treated as 1, so entry 0 never serves as a recruiting price.
    auto index = static_cast<size_t>(std::clamp(unlockedSlotCount, 1, data::MAX_LEVEL_INDEX));
    return EconomyTables::COINS_COST_REFS_LEVELS[index].GetVal();
}

bool StoreUtils::Recruit(UGCInfos& record) {
    UGCInfos::SlotsInfos& slots = record.Dravel();
    // A full army is refused before the price is looked up, so no dialog about missing gold
    // appears.
    if (slots.GetUnlockedSlotCount() >= UGCInfos::DRAVEL_SLOT_COUNT) return false;
    int32_t price = RecruitPrice(slots.GetUnlockedSlotCount());
    if (!record.CheckIfGoldEnough(price)) {
        ShowNotEnoughDialog(false);
        return false;
    }
    // Price first, then the slot; opening it may charge for the commander standing there.
    record.AddGold(-price);
    slots.UnlockNewSlot();
    (void)record.Save();
    return true;
}

bool StoreUtils::UnlockCMD(data::TroopType cmdType, UGCInfos& record) {
    UGCInfos::FormationInfos& entry = record.GetFormationInfosByType(cmdType);
    if (entry.IsUnlocked()) return false;
    // Entry 0 is the unlock price: 50 gold or 1 gem.
    if (!Charge(cmdType, 0, record)) return false;
    entry.Unlock();
    (void)record.Save();
    return true;
}

bool StoreUtils::UpgradeCMD(data::TroopType cmdType, UGCInfos& record) {
    UGCInfos::FormationInfos& entry = record.GetFormationInfosByType(cmdType);
    if (!entry.IsUnlocked() || entry.ForLevelIndex() >= UGCInfos::FormationInfos::MAX_LEVEL_INDEX)
        return false;
    // The step from index 7 to 8 takes entry 8, 28800 gold or 774 gems. The level is raised only
    // after the charge succeeds.
    if (!Charge(cmdType, entry.ForLevelIndex() + 1, record)) return false;
    entry.IncrForLevel();
    (void)record.Save();
    return true;
}

void StoreUtils::OnAdsComplete(std::string_view placementId, UGCInfos& record) {
    // The amount depends on the placement alone; an id that matches neither pays nothing and shows
    // no message, though the record is still saved.
    if (placementId == AdsManager::GOLD_PLACEMENT_ID) {
        record.AddGold(ADS_VALUE_GOLD.GetVal());
        ProgressUi::Current().ShowReceivedGoldsMsg(ADS_VALUE_GOLD.GetVal());
    } else if (placementId == AdsManager::GEMS_PLACEMENT_ID) {
        record.AddGem(ADS_VALUE_GEMS.GetVal());
        ProgressUi::Current().ShowReceivedGemsMsg(ADS_VALUE_GEMS.GetVal());
    }
    (void)record.Save();
}

}  // namespace progress
