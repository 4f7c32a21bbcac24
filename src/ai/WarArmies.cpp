/*
 * Measures the player's army in points, turns that into a budget for the opponent and spends the
 * budget on randomly picked commanders, or copies a campaign level's army instead.
 * CreateWarPlayers drives it: the player's list must be filled first, because the generator reads
 * its size and levels. The static helpers hold the arithmetic and keep no state. Draws through the
 * shared stream happen in a fixed order, so adding or moving one changes the later results for the
 * same stream state.
 */
#include "ai/WarArmies.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "ai/AINameManager.h"
#include "ai/AIRandom.h"
#include "ai/E2WarCampaignManger.h"
#include "battle/WarResult.h"
#include "battle/WarUtils.h"
#include "core/MFList.h"
#include "data/FormationManager.h"
#include "data/FormationWarData.h"
#include "data/TroopsManager.h"
#include "data/WarBaseManager.h"
#include "progress/TutorialStep.h"

namespace ai {

using battle::WarUtils;

// Points of 9 to 17 less MIN_CMD_POINTS give 0 to 8, so the clamp only matters to callers that
// pass something else.
WarArmies::SimplePlayerItemInfos::SimplePlayerItemInfos(data::TroopType wbType, int32_t levelIndex)
    : WBType(wbType), LevelIndex(std::clamp(levelIndex, 0, data::MAX_LEVEL_INDEX)) {}

WarArmies::WarArmies(progress::UGCInfos& record_, progress::UserInfos& user_, Localise localise_,
                     CurLevelSource curCampaignLevel_, platform::RandomStream& random_)
    : record(record_),
      user(user_),
      localise(std::move(localise_)),
      curCampaignLevel(std::move(curCampaignLevel_)),
      random(random_) {}

void WarArmies::CreateWarPlayers(battle::PlayerManager& playerManager, int32_t battleType) {
    battle::PlayerInfos* me = playerManager.CreateNewPlayer(battle::PlayerManager::MyId, true, true);
    me->Name = user.PlayerName();
    SetupMyFDataList(*me);
    battle::PlayerInfos* opponent = playerManager.CreateNewPlayer(1, false, false);
    // A campaign battle replaces this name with the level's name.
    opponent->Name = AINameManager::Instance().GetRandomAIName();
    if (battleType == battle::WarResult::WAR_BATTLE_TYPE_CAMPAIGN)
        SetupOpponentInfosForCampaign(*opponent);
    else
        RandomOpponentFDataList(*me, *opponent);
}

void WarArmies::SetupMyFDataList(battle::PlayerInfos& playerInfos) {
    // Advances only for a commander that is kept, so gaps close up: with slot 0 empty, slot 1
    // locked and slot 2 usable, the commander of slot 2 gets battle slot 0.
    int32_t nextSlot = 0;
    for (int32_t s = 0; s < progress::UGCInfos::DRAVEL_SLOT_COUNT; ++s) {
        const data::TroopType cmdType = record.Dravel().GetSlotInfosByIndex(s);
        if (cmdType == data::TroopType::DEFAULT) continue;
        const auto& entry = record.GetFormationInfosByType(cmdType);
        if (!entry.IsUnlocked()) continue;
        playerInfos.FDataList.Add(entry.ToFormationWarData(nextSlot++));
    }
}

WarArmies::ArmyStrength WarArmies::MeasureArmy(const core::MFList<data::FormationWarData>& army) {
    ArmyStrength strength;
    strength.n = army.size;
    for (const auto& fData : army) {
        strength.sum += fData.ForLevelIndex + 1;
        strength.total += fData.ForLevelIndex + MIN_CMD_POINTS;
        strength.top = std::max(strength.top, fData.ForLevelIndex + 1);
    }
    // Top starts at 1, so c is at least 11, and it reaches its cap of 17 at level index 6. An
    // empty army gives c = 11 and d = 0.
    strength.c = std::clamp(strength.top + 10, MIN_CMD_POINTS, MAX_CMD_POINTS);
    strength.d = std::min(9, strength.sum);
    return strength;
}

int32_t WarArmies::ClampBudget(int32_t total, int32_t c) {
    // std::clamp needs its lower bound not above the upper one; the c from MeasureArmy is at least
    // 11, so the upper bound is at least 99.
    return std::clamp(total, MIN_OPPONENT_POINTS, MIN_CMD_POINTS * c);
}

int32_t WarArmies::ClampArmySize(int32_t drawnSize, int32_t playerArmySize) {
    const int32_t k = std::clamp(drawnSize, MIN_OPPONENT_FORMATIONS, MAX_OPPONENT_FORMATIONS);
    // The player's size has the last word: a draw of 3 against 9 formations becomes 7, and a draw
    // of 6 against 1 becomes 3.
    return std::clamp(k, playerArmySize - 2, playerArmySize + 2);
}

WarArmies::PointsRange WarArmies::PickPointsRange(int32_t budget, int32_t picksLeft, int32_t c) {
    PointsRange range;
    // High leaves 9 points for each later pick; low keeps the rest from exceeding c per later
    // pick. With budget 40, 3 picks and c = 15, high is 22 cut to 15 and low is 10; drawing 10
    // leaves 30, exactly 15 for each of the other two.
    range.high = std::clamp(budget - MIN_CMD_POINTS * (picksLeft - 1), MIN_CMD_POINTS, c);
    range.low = std::clamp(budget - c * (picksLeft - 1), MIN_CMD_POINTS, range.high);
    return range;
}

bool WarArmies::IsUnlocked(data::TroopType wbType) const {
    // Looking only: asking the record for an entry it lacks would create one and dirty it.
    const auto* entry = record.FindFormationInfos(wbType);
    return entry != nullptr && entry->IsUnlocked();
}

void WarArmies::RandomOpponentFDataList(const battle::PlayerInfos& playerInfos,
                                        battle::PlayerInfos& opponentInfos) {
    if (user.GetTutorialStatus(progress::TutorialStep::WAR_TUTORIAL) == 0) {
        opponentInfos.FDataList.Add(data::FormationWarData(TUTORIAL_OPPONENT_CMD, 0, 0, 0));
        return;
    }

    const int32_t recentForm = record.GetMatchRecord();
    const ArmyStrength army = MeasureArmy(playerInfos.FDataList);
    const int32_t n = army.n;
    const int32_t top = army.top;
    const int32_t c = army.c;
    const int32_t d = army.d;
    int32_t total = army.total;

    // Half of the threshold range ignores recent results and only jitters the total. The upper
    // bound of RandInt is exclusive, hence the + 1: d = 9 gives -4 to 4.
    if (AIRandom::RandUnit(random) >= 0.5f) {
        total += AIRandom::RandInt(-(d / 2), d / 2 + 1, random);
    } else if (recentForm == 1) {
        // A match record of 1 can raise the budget by up to 4c points and a record of 2 can lower
        // it by as much; other values get the same small jitter as above.
        total += AIRandom::RandInt(0, 4 * c + 1, random);
    } else if (recentForm == 2) {
        total -= AIRandom::RandInt(0, 4 * c + 1, random);
    } else {
        total += AIRandom::RandInt(-(d / 2), d / 2 + 1, random);
    }
    int32_t e = ClampBudget(total, c);
    // The draw runs from about the fewest commanders that can hold the budget, at c each, to the
    // most it can pay for, at 9 each: 40 points with c = 15 give 2 to 4. Clamping to the player's
    // size may then leave points unspent or overspend them.
    int32_t k = ClampArmySize(AIRandom::RandInt(e / c, e / MIN_CMD_POINTS + 1, random), n);

    core::MFList<data::TroopType> candidates = data::WarBaseManager::Instance().CommanderTypeList();
    const float keepLockedChance = static_cast<float>(top + n) / 20.0f;
    // Goes from the back so that a removal does not disturb the indexes still to be visited, and
    // stops once only k candidates remain. Unlocked types are never dropped here. With top 3 and n
    // 5 a locked type is kept on a draw up to 0.4, so stronger and larger armies meet more
    // commanders the player lacks.
    for (int32_t i = candidates.size - 1; i >= 0 && candidates.size > k; --i) {
        if (IsUnlocked(candidates[i])) continue;
        if (AIRandom::RandUnit(random) > keepLockedChance) candidates.RemoveAt(i);
    }
    // A commander table smaller than the army would leave picks without a candidate.
    k = std::min(k, candidates.size);

    core::MFList<SimplePlayerItemInfos> picks;
    for (int32_t j = 0; j < k; ++j) {
        const int32_t m = k - j;
        const int32_t idx = AIRandom::RandInt(0, candidates.size, random);
        const data::TroopType wbType = candidates[idx];
        // Removing the drawn type keeps it from being picked again from its place in the list.
        candidates.RemoveAt(idx);
        const PointsRange range = PickPointsRange(e, m, c);
        const int32_t points = AIRandom::RandInt(range.low, range.high + 1, random);
        // The floor matches the least a pick can cost. If 18 points must cover 3 formations, each
        // gets 9 and the army totals 27, above its budget.
        e = std::max(MIN_CMD_POINTS, e - points);
        picks.Add(SimplePlayerItemInfos(wbType, points - MIN_CMD_POINTS));
    }
    // The battle table decides the order, as every battle-visible shuffle does.
    picks.Shuffle(1);

    for (int32_t p = 0; p < picks.size; ++p) {
        const SimplePlayerItemInfos& pick = picks[p];
        const int32_t initFormIndex = DrawInitFormationIndex(pick.WBType);
        // Slots are numbered after the shuffle, so the order in which the budget was spent does
        // not show in them.
        opponentInfos.FDataList.Add(data::FormationWarData(pick.WBType, p, pick.LevelIndex, initFormIndex));
    }
}

int32_t WarArmies::DrawInitFormationIndex(data::TroopType wbType) {
    // The tables are consulted only on this branch, so missing troop data throws only when the
    // draw lands here. A kind with no preferred shape falls through to the draw over all shapes,
    // which can also return a preferred one.
    if (AIRandom::RandUnit(random) < PREFERRED_FORMATION_CHANCE) {
        const auto& formation = data::FormationManager::Instance().GetFormationDataByType(wbType);
        const data::TroopData* troop =
            data::TroopsManager::Instance().GetTroopDataByType(formation->UnitType);
        if (troop == nullptr)
            throw std::out_of_range(fmt::format("WarArmies: no troop data for the troops of commander {}",
                                                data::EnumName(wbType)));
        core::MFList<int32_t> preferred;
        for (int32_t i = 0; i < data::FORMATION_COUNT_PER_CMD; ++i)
            if (troop->FormationPref[static_cast<size_t>(i)] == 1) preferred.Add(i);
        if (preferred.size > 0) return preferred[AIRandom::RandInt(0, preferred.size, random)];
    }
    return AIRandom::RandInt(0, data::FORMATION_COUNT_PER_CMD, random);
}

void WarArmies::SetupOpponentInfosForCampaign(battle::PlayerInfos& opponentInfos) {
    const auto& campaigns = E2WarCampaignManger::Instance();
    // The outer max covers a campaign without levels, where the last index is -1: the lookup is
    // then asked for index 0. A stored level of 12 in a campaign of 10 gives index 9, shown as
    // number 10.
    const int32_t levelIndex = std::max(0, std::min(curCampaignLevel(), campaigns.TotalCampaignsCount() - 1));
    const E2WarCampaignData& level = campaigns.GetWarCampaignDataByLevelIndex(levelIndex);
    opponentInfos.Name = fmt::format("{0} {1}", localise("Level"), levelIndex + 1);
    opponentInfos.FDataList = level.FDataList;
}

}  // namespace ai
