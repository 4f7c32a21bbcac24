/*
 * Records who won a war and turns that into rewards. The setters keep the side's view and the
 * local player's view in step, and ApplyWarResult reads the latter to update a record, add up gold
 * and gems, and save. Nothing here marks a result as applied, so a second call would pay again.
 */
#include "battle/WarResult.h"

#include <fmt/format.h>

#include <stdexcept>

#include "battle/WarUtils.h"

namespace battle {

void WarResult::SetWarResult(bool isPlayerLose, bool isOpponentLose, bool isMyInfosPlayer) {
    // Equal flags mean neither side came out ahead: both lost, or neither did.
    if (isPlayerLose == isOpponentLose) {
        SetDraw();
    } else if (isPlayerLose) {
        warResultType = WarResultType::OPPONENT_WIN;
        playerWarResult = isMyInfosPlayer ? PlayerWarResultType::LOSE : PlayerWarResultType::WIN;
    } else {
        warResultType = WarResultType::PLAYER_WIN;
        playerWarResult = isMyInfosPlayer ? PlayerWarResultType::WIN : PlayerWarResultType::LOSE;
    }
}

void WarResult::SetDraw() {
    warResultType = WarResultType::DRAW;
    playerWarResult = PlayerWarResultType::DRAW;
}

void WarResult::ApplyWarResult(int32_t battleType, std::span<const Item> items,
                               IWarResultRecord& record) const {
    const PlayerWarResultType result = playerWarResult;
    if (result == PlayerWarResultType::NONE) return;
    // A separate pass ahead of the first write, so a bad level index throws while the record is
    // still untouched.
    for (const Item& item : items)
        if (item.forLevelIndex < 0 || item.forLevelIndex > data::MAX_LEVEL_INDEX)
            throw std::out_of_range(fmt::format("WarResult: commander {} has level index {}",
                                                static_cast<int32_t>(item.wbType), item.forLevelIndex));

    record.ApplyMatchResult(result);
    if (result == PlayerWarResultType::DRAW) {
        for (const Item& item : items)
            if (item.isOwn) record.ApplyCommanderMatchResult(item.wbType, PlayerWarResultType::DRAW);
        record.Save();
        return;
    }

    const bool isWin = result == PlayerWarResultType::WIN;
    int32_t gold = 0;
    int32_t gems = 0;
    for (const Item& item : items) {
        const auto level = static_cast<size_t>(item.forLevelIndex);
        if (item.isOwn) {
            record.ApplyCommanderMatchResult(item.wbType, result);
            // Gems reward own commanders whose formation survived a win: with three own items of
            // which one has ended, two pay.
            if (isWin && !item.formationEnded) gems += WarUtils::DIAMONDS_REWARDS_REFS_LEVELS[level].GetVal();
        } else if (isWin || item.formationEnded) {
            // A win pays gold for every enemy item, ended or not; a loss pays just for those that
            // ended.
            gold += WarUtils::COINS_REWARDS_REFS_LEVELS[level].GetVal();
        }
    }
    record.AddGold(gold);
    record.AddGem(gems);
    if (isWin) {
        if (battleType == WAR_BATTLE_TYPE_CAMPAIGN) {
            // The last campaign level is not passed: with 10 campaigns, index 8 advances (9 < 10)
            // but index 9 stays.
            if (record.GetCurCampaignLevel() + 1 < record.TotalCampaignsCount())
                record.PassCurCampaignLevel();
        } else if (battleType == WAR_BATTLE_TYPE_NORMAL) {
            record.IncrTrophies();
        }
    }
    record.Save();
}

}  // namespace battle
