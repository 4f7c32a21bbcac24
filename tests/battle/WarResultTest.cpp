/*
 * Checks what a finished war changes in the player's records: match scores, gold, gems, trophies
 * and the campaign level. ApplyWarResult gets the battle type and a list of formations, and
 * RecordingRecord writes its calls down as strings. Tests compare the whole list where they can,
 * so the order of the calls counts as well as the amounts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/WarResult.h"
#include "battle/WarUtils.h"

namespace battle {
namespace {

using data::TroopType;

// Writes down every change the result asks of the player's records.
struct RecordingRecord : IWarResultRecord {
    std::vector<std::string> calls;
    // Counted from zero, so with five levels the last one is 4.
    int32_t curLevel = 0;
    int32_t totalLevels = 5;
    void ApplyMatchResult(PlayerWarResultType r) override { calls.push_back("match " + Str(r)); }
    void ApplyCommanderMatchResult(TroopType type, PlayerWarResultType r) override {
        calls.push_back("cmd " + std::to_string(static_cast<int32_t>(type)) + " " + Str(r));
    }
    void AddGold(int32_t diff) override { calls.push_back("gold " + std::to_string(diff)); }
    void AddGem(int32_t diff) override { calls.push_back("gems " + std::to_string(diff)); }
    void IncrTrophies() override { calls.push_back("trophy"); }
    int32_t GetCurCampaignLevel() const override { return curLevel; }
    int32_t TotalCampaignsCount() const override { return totalLevels; }
    void PassCurCampaignLevel() override { calls.push_back("pass level"); }
    void Save() override { calls.push_back("save"); }
    // The enum's number is used, so in the expected lists 1 is a win, 2 a loss and 3 a draw.
    static std::string Str(PlayerWarResultType r) { return std::to_string(static_cast<int32_t>(r)); }
};

// Reads the game's own reward table, so the tests check which formations are paid for and not the
// amounts. The level is used as an index without a check.
int32_t Coins(int32_t level) {
    return WarUtils::COINS_REWARDS_REFS_LEVELS[static_cast<size_t>(level)].GetVal();
}
int32_t Gems(int32_t level) {
    return WarUtils::DIAMONDS_REWARDS_REFS_LEVELS[static_cast<size_t>(level)].GetVal();
}

class WarResultTest : public ::testing::Test {
protected:
    // Two own formations (one lost), three enemy formations (two destroyed, levels 2 and 8).
    const std::vector<WarResult::Item> items = {
        {true, TroopType::CMD_SWORDSMAN_1, 3, false}, {true, TroopType::CMD_ARCHER_1, 0, true},
        {false, TroopType::CMD_DWARF_1, 2, true},     {false, TroopType::CMD_NERD_1, 5, false},
        {false, TroopType::CMD_WITCH_1, 8, true},
    };
    // Each call uses a new WarResult but the same record, so calls pile up. A test that applies
    // twice has to clear them in between.
    std::vector<std::string> Apply(PlayerWarResultType mine, int32_t battleType) {
        WarResult result;
        result.playerWarResult = mine;
        result.ApplyWarResult(battleType, items, record);
        return record.calls;
    }
    RecordingRecord record;
};

TEST_F(WarResultTest, AWonNormalBattlePaysEveryEnemyAndEveryStandingOwnFormationAndATrophy) {
    // Gold counts enemy levels 2, 5 and 8, although the one of level 5 still stands. Gems come
    // from the own formation of level 3 alone, since the archer was lost.
    EXPECT_EQ(Apply(PlayerWarResultType::WIN, WarResult::WAR_BATTLE_TYPE_NORMAL),
              (std::vector<std::string>{"match 1", "cmd 159 1", "cmd 152 1",
                                        "gold " + std::to_string(Coins(2) + Coins(5) + Coins(8)),
                                        "gems " + std::to_string(Gems(3)), "trophy", "save"}));
}

TEST_F(WarResultTest, ALostBattlePaysOnlyTheDestroyedEnemiesAndNoTrophyOrLevel) {
    // The standing enemy of level 5 pays nothing now. The gem call is still made, with 0.
    const std::vector<std::string> expected = {
        "match 2", "cmd 159 2", "cmd 152 2", "gold " + std::to_string(Coins(2) + Coins(8)), "gems 0", "save"};
    EXPECT_EQ(Apply(PlayerWarResultType::LOSE, WarResult::WAR_BATTLE_TYPE_NORMAL), expected);
    record.calls.clear();
    EXPECT_EQ(Apply(PlayerWarResultType::LOSE, WarResult::WAR_BATTLE_TYPE_CAMPAIGN), expected);
}

TEST_F(WarResultTest, ADrawScoresOwnCommandersOnly) {
    // Unlike a loss, a draw makes no gold or gem call at all, not even with 0.
    EXPECT_EQ(Apply(PlayerWarResultType::DRAW, WarResult::WAR_BATTLE_TYPE_CAMPAIGN),
              (std::vector<std::string>{"match 3", "cmd 159 3", "cmd 152 3", "save"}));
}

TEST_F(WarResultTest, AWonCampaignBattlePassesTheLevelUnlessItIsTheLast) {
    // The level passes while curLevel + 1 is below the total: 3 + 1 < 5 does, 4 + 1 does not. A
    // level already past the end, 7 of 5, must not pass either.
    const struct {
        int32_t curLevel, totalLevels;
        bool passes;
    } cases[] = {{0, 5, true}, {3, 5, true}, {4, 5, false}, {7, 5, false}, {0, 1, false}};
    for (const auto& c : cases) {
        record.calls.clear();
        record.curLevel = c.curLevel;
        record.totalLevels = c.totalLevels;
        auto calls = Apply(PlayerWarResultType::WIN, WarResult::WAR_BATTLE_TYPE_CAMPAIGN);
        // The size is unsigned, so with fewer than two calls the index below would wrap round.
        ASSERT_GE(calls.size(), 2u);
        // Save comes last, so a passed level is looked for just before it, where it is still
        // saved.
        EXPECT_EQ(calls[calls.size() - 2] == "pass level", c.passes) << c.curLevel << " of " << c.totalLevels;
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "trophy"), 0);
    }
}

TEST_F(WarResultTest, NoResultAppliesNothingAndABadLevelIsRefusedBeforeAnyChange) {
    // Without a result not even Save is called.
    EXPECT_TRUE(Apply(PlayerWarResultType::NONE, WarResult::WAR_BATTLE_TYPE_NORMAL).empty());

    WarResult result;
    result.SetWarResult(false, true, true);
    // Level 8 was paid above, so 9 is the first level past the table. The enemy is destroyed, so
    // its reward is looked up.
    const std::vector<WarResult::Item> bad = {{false, TroopType::CMD_DWARF_1, 9, true}};
    EXPECT_THROW(result.ApplyWarResult(WarResult::WAR_BATTLE_TYPE_NORMAL, bad, record), std::out_of_range);
    // The list stays empty only if the rewards are worked out before the first call on the record.
    // Scoring the match first would leave a half-applied result.
    EXPECT_TRUE(record.calls.empty());
}

}  // namespace
}  // namespace battle
