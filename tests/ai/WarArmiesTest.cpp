#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ai/AINameManager.h"
#include "ai/E2WarCampaignManger.h"
#include "ai/WarArmies.h"
#include "battle/PlayerManager.h"
#include "core/ClientEventManager.h"
#include "core/MyRandom.h"
#include "data/FormationManager.h"
#include "data/TroopsManager.h"
#include "data/WarBaseManager.h"
#include "progress/TutorialStep.h"

namespace ai {
namespace {

using data::TroopType;
using progress::TutorialStep;

// One fielded commander as the tests compare them.
struct Entry {
    TroopType type;
    int32_t slot, level, shape;
    auto operator<=>(const Entry&) const = default;
};

std::vector<Entry> Entries(const battle::PlayerInfos& infos) {
    std::vector<Entry> out;
    for (const auto& f : infos.FDataList)
        out.push_back({f.BaseData->WBType, f.SlotIndex, f.ForLevelIndex, f.InitFormIndex});
    return out;
}

// The real tables from the data build: the generator walks the commander table in file order.
class WarArmiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        data::TroopsManager::Instance().LoadDatas();
        data::WarBaseManager::Instance().LoadDatas();
        data::FormationManager::Instance().LoadDatas();
        AINameManager::Instance().LoadData();
        E2WarCampaignManger::Instance().LoadData();
        core::MyRandom::LoadSeeds();
        core::MyRandom::ResetIndex(0);
        record.SetAllDefaultInfos();
        user.SetAllDefaultInfos();
        user.FinishTutorial(TutorialStep::WAR_TUTORIAL);
    }

    // A player army of the given commanders and level indexes, in battle-slot order.
    battle::PlayerInfos Army(const std::vector<std::pair<TroopType, int32_t>>& formations) {
        battle::PlayerInfos infos;
        infos.IsPlayer = true;
        for (const auto& [type, level] : formations)
            infos.FDataList.Add(data::FormationWarData(type, infos.FDataList.size, level, 0));
        return infos;
    }
    battle::PlayerInfos Generate(const battle::PlayerInfos& player) {
        battle::PlayerInfos opponent;
        armies.RandomOpponentFDataList(player, opponent);
        return opponent;
    }
    void SetRecentForm(int32_t form) {
        record.SetAllDefaultInfos();
        using R = progress::UGCInfos;
        if (form == 1)
            for (int i = 0; i < 3; ++i) record.ApplyMatchResult(R::WAR_RESULT_WIN);
        if (form == 2) {
            record.ApplyMatchResult(R::WAR_RESULT_WIN);
            for (int i = 0; i < 3; ++i) record.ApplyMatchResult(R::WAR_RESULT_LOSE);
        }
        ASSERT_EQ(record.GetMatchRecord(), form);
    }
    int32_t Points(const battle::PlayerInfos& army) {
        int32_t points = 0;
        for (const auto& f : army.FDataList) points += f.ForLevelIndex + WarArmies::MIN_CMD_POINTS;
        return points;
    }

    core::ClientEventManager bus;
    progress::UGCInfos record{bus};
    progress::UserInfos user{bus};
    platform::RandomStream random{7};
    int32_t curLevel = 0;
    WarArmies armies{record, user, [](std::string_view key) { return "<" + std::string(key) + ">"; },
                     [this] { return curLevel; }, random};
};

TEST_F(WarArmiesTest, PlayerArmyTakesTheUsableUnlockedCommandersInSlotOrder) {
    auto& slots = record.Dravel();
    // Slots 2..4 hold commanders the default record already owns, so opening them costs nothing.
    for (int i = 0; i < 3; ++i) slots.UnlockNewSlot();
    ASSERT_EQ(slots.GetUnlockedSlotCount(), 5);
    slots.UpdateSlotInfos(2, TroopType::CMD_NERD_1);  // locked: skipped, battle slots close up
    record.GetFormationInfosByType(TroopType::CMD_DWARF_1).IncrForLevel();
    record.GetFormationInfosByType(TroopType::CMD_DWARF_1).IncrForLevel();
    record.GetFormationInfosByType(TroopType::CMD_DEFENDER_1).SetInitFormationIndex(6);

    battle::PlayerInfos me;
    armies.SetupMyFDataList(me);
    EXPECT_EQ(Entries(me), (std::vector<Entry>{{TroopType::CMD_SWORDSMAN_1, 0, 0, 0},
                                               {TroopType::CMD_GLADIATOR_1, 1, 0, 0},
                                               {TroopType::CMD_DWARF_1, 2, 2, 0},
                                               {TroopType::CMD_DEFENDER_1, 3, 0, 6}}));
    ASSERT_NE(record.FindFormationInfos(TroopType::CMD_NERD_1), nullptr);
    EXPECT_FALSE(record.FindFormationInfos(TroopType::CMD_NERD_1)->IsUnlocked());
}

TEST_F(WarArmiesTest, TheTutorialBattleMeetsOneLevelZeroYatouWithoutADraw) {
    user.SetAllDefaultInfos();  // tutorial battle not yet fought
    platform::RandomStream before = random;
    const battle::PlayerInfos opponent =
        Generate(Army({{TroopType::CMD_SWORDSMAN_1, 8}, {TroopType::CMD_DWARF_1, 8}}));
    EXPECT_EQ(Entries(opponent), (std::vector<Entry>{{TroopType::CMD_YATOU_1, 0, 0, 0}}));
    EXPECT_EQ(random.Value(), before.Value());
    EXPECT_EQ(core::MyRandom::Index(), 0);
}

TEST_F(WarArmiesTest, BudgetsSizesAndPointRangesKeepTheirClamps) {
    const struct {
        std::vector<int32_t> levels;
        int32_t sum, total, top, c, d;
    } strengths[] = {
        {{}, 0, 0, 1, 11, 0},
        {{0, 0}, 2, 18, 1, 11, 2},
        {{3, 7}, 12, 28, 8, 17, 9},
        {{2, 2, 2}, 9, 33, 3, 13, 9},
        {std::vector<int32_t>(9, 8), 81, 153, 9, 17, 9},
    };
    for (const auto& s : strengths) {
        std::vector<std::pair<TroopType, int32_t>> formations;
        for (int32_t level : s.levels) formations.push_back({TroopType::CMD_SWORDSMAN_1, level});
        const auto army = WarArmies::MeasureArmy(Army(formations).FDataList);
        EXPECT_EQ(army.n, static_cast<int32_t>(s.levels.size()));
        EXPECT_EQ(std::vector<int32_t>({army.sum, army.total, army.top, army.c, army.d}),
                  std::vector<int32_t>({s.sum, s.total, s.top, s.c, s.d}))
            << s.levels.size() << " formations";
    }

    EXPECT_EQ(WarArmies::ClampBudget(17, 11), 18);
    EXPECT_EQ(WarArmies::ClampBudget(-40, 11), 18);
    EXPECT_EQ(WarArmies::ClampBudget(50, 11), 50);
    EXPECT_EQ(WarArmies::ClampBudget(200, 11), 99);

    const struct {
        int32_t drawn, n, k;
    } sizes[] = {{1, 2, 2}, {12, 9, 9}, {9, 2, 4}, {2, 9, 7}, {5, 0, 2}, {3, 1, 3}, {5, 5, 5}};
    for (const auto& s : sizes)
        EXPECT_EQ(WarArmies::ClampArmySize(s.drawn, s.n), s.k) << s.drawn << " for " << s.n;

    const struct {
        int32_t budget, left, c, low, high;
    } ranges[] = {
        {18, 2, 11, 9, 9},                      // exactly the floor for both
        {19, 2, 11, 9, 10},                     // one spare point for either pick
        {19, 1, 11, 11, 11},                    // the last pick is capped at c
        {40, 3, 15, 10, 15}, {5, 1, 11, 9, 9},  // below the floor: still a level-0 commander
        {99, 2, 11, 11, 11},
    };
    for (const auto& r : ranges) {
        const auto range = WarArmies::PickPointsRange(r.budget, r.left, r.c);
        EXPECT_EQ(std::make_pair(range.low, range.high), std::make_pair(r.low, r.high))
            << r.budget << " points, " << r.left << " picks";
    }
}

TEST_F(WarArmiesTest, TwoLevelZeroCommandersMeetTwoCommandersOfLevelZeroOrOne) {
    const auto player = Army({{TroopType::CMD_SWORDSMAN_1, 0}, {TroopType::CMD_GLADIATOR_1, 0}});
    std::set<std::vector<int32_t>> levelSets;
    for (uint64_t seed = 0; seed < 200; ++seed) {
        random.Seed(seed);
        const auto opponent = Entries(Generate(player));
        ASSERT_EQ(opponent.size(), 2u) << "seed " << seed;
        EXPECT_NE(opponent[0].type, opponent[1].type);
        std::vector<int32_t> levels = {opponent[0].level, opponent[1].level};
        std::sort(levels.begin(), levels.end());
        levelSets.insert(levels);
    }
    EXPECT_EQ(levelSets, (std::set<std::vector<int32_t>>{{0, 0}, {0, 1}}));
}

TEST_F(WarArmiesTest, GeneratedArmiesStayWithinTheirClampsForEveryStrengthAndForm) {
    const std::set<TroopType> commanders(data::WarBaseManager::Instance().CommanderTypeList().buffer.get(),
                                         data::WarBaseManager::Instance().CommanderTypeList().buffer.get() +
                                             data::WarBaseManager::Instance().CommanderTypeList().size);
    const std::vector<std::vector<std::pair<TroopType, int32_t>>> players = {
        {{TroopType::CMD_SWORDSMAN_1, 0}},
        {{TroopType::CMD_SWORDSMAN_1, 0}, {TroopType::CMD_ARCHER_1, 7}},
        {{TroopType::CMD_SWORDSMAN_1, 4}, {TroopType::CMD_ARCHER_1, 4}, {TroopType::CMD_DWARF_1, 4}},
        {{TroopType::CMD_SWORDSMAN_1, 8},
         {TroopType::CMD_GLADIATOR_1, 8},
         {TroopType::CMD_ARCHER_1, 8},
         {TroopType::CMD_DEFENDER_1, 8},
         {TroopType::CMD_DWARF_1, 8},
         {TroopType::CMD_YATOU_1, 8},
         {TroopType::CMD_NIJASU_1, 8},
         {TroopType::CMD_NERD_1, 8},
         {TroopType::CMD_WITCH_1, 8}},
    };
    for (int32_t form = 0; form <= 2; ++form) {
        SetRecentForm(form);
        for (const auto& formations : players) {
            const auto player = Army(formations);
            const auto strength = WarArmies::MeasureArmy(player.FDataList);
            const int32_t n = strength.n;
            for (uint64_t seed = 0; seed < 60; ++seed) {
                random.Seed(seed * 31 + static_cast<uint64_t>(form));
                const auto opponent = Entries(Generate(player));
                const auto k = static_cast<int32_t>(opponent.size());
                SCOPED_TRACE(testing::Message()
                             << "form " << form << ", " << n << " formations, seed " << seed);
                EXPECT_GE(k, std::max(2, n - 2));
                EXPECT_LE(k, std::min(9, n + 2));
                std::set<TroopType> seen;
                for (int32_t p = 0; p < k; ++p) {
                    const Entry& e = opponent[static_cast<size_t>(p)];
                    EXPECT_TRUE(commanders.contains(e.type));
                    EXPECT_TRUE(seen.insert(e.type).second) << "commander twice";
                    EXPECT_EQ(e.slot, p);
                    EXPECT_GE(e.level, 0);
                    EXPECT_LE(e.level, strength.c - WarArmies::MIN_CMD_POINTS);
                    EXPECT_GE(e.shape, 0);
                    EXPECT_LE(e.shape, 7);
                }
            }
        }
    }
}

TEST_F(WarArmiesTest, RecentResultsRaiseOrLowerTheOpponentsStrength) {
    const auto player =
        Army({{TroopType::CMD_SWORDSMAN_1, 4}, {TroopType::CMD_ARCHER_1, 4}, {TroopType::CMD_DWARF_1, 4}});
    std::map<int32_t, double> meanPoints;
    std::map<int32_t, int32_t> minPoints;
    for (int32_t form = 0; form <= 2; ++form) {
        SetRecentForm(form);
        int64_t sum = 0;
        minPoints[form] = 1000;
        for (uint64_t seed = 0; seed < 300; ++seed) {
            random.Seed(seed);
            const int32_t points = Points(Generate(player));
            sum += points;
            minPoints[form] = std::min(minPoints[form], points);
        }
        meanPoints[form] = static_cast<double>(sum) / 300.0;
    }
    // A winning streak meets stronger opponents, a losing one weaker ones, never below two level-0s.
    EXPECT_GT(meanPoints[1], meanPoints[0] + 3.0);
    EXPECT_LT(meanPoints[2], meanPoints[0] - 3.0);
    EXPECT_EQ(minPoints[2], 2 * WarArmies::MIN_CMD_POINTS);
    EXPECT_GT(minPoints[0], 2 * WarArmies::MIN_CMD_POINTS);
}

TEST_F(WarArmiesTest, StrongerArmiesMeetMoreCommandersTheyDoNotOwn) {
    auto lockedShare = [&](const battle::PlayerInfos& player) {
        int32_t locked = 0, all = 0;
        for (uint64_t seed = 0; seed < 300; ++seed) {
            random.Seed(seed);
            for (const Entry& e : Entries(Generate(player))) {
                ++all;
                const auto* entry = record.FindFormationInfos(e.type);
                if (entry == nullptr || !entry->IsUnlocked()) ++locked;
            }
        }
        return static_cast<double>(locked) / all;
    };
    const double weak = lockedShare(Army({{TroopType::CMD_SWORDSMAN_1, 0}, {TroopType::CMD_GLADIATOR_1, 0}}));
    std::vector<std::pair<TroopType, int32_t>> strongArmy;
    for (TroopType t : {TroopType::CMD_SWORDSMAN_1, TroopType::CMD_GLADIATOR_1, TroopType::CMD_ARCHER_1,
                        TroopType::CMD_DEFENDER_1, TroopType::CMD_DWARF_1, TroopType::CMD_YATOU_1,
                        TroopType::CMD_NIJASU_1, TroopType::CMD_NERD_1, TroopType::CMD_WITCH_1})
        strongArmy.push_back({t, 8});
    const double strong = lockedShare(Army(strongArmy));
    EXPECT_GT(strong, weak + 0.2) << "weak " << weak << ", strong " << strong;
}

TEST_F(WarArmiesTest, OnlyTheOrderOfTheGeneratedArmyComesFromTheBattleTable) {
    const auto player = Army({{TroopType::CMD_SWORDSMAN_1, 3},
                              {TroopType::CMD_ARCHER_1, 5},
                              {TroopType::CMD_DWARF_1, 2},
                              {TroopType::CMD_GLADIATOR_1, 6}});
    auto run = [&](uint64_t seed, int32_t tableIndex) {
        random.Seed(seed);
        core::MyRandom::ResetIndex(tableIndex);
        auto army = Entries(Generate(player));
        // One swap of two drawn positions: exactly two battle draws.
        EXPECT_EQ(core::MyRandom::Index(), tableIndex + 2);
        return army;
    };
    auto commandersAndLevels = [](std::vector<Entry> army) {
        std::vector<std::pair<TroopType, int32_t>> out;
        for (const Entry& e : army) out.push_back({e.type, e.level});
        std::sort(out.begin(), out.end());
        return out;
    };
    int32_t reordered = 0;
    for (uint64_t seed = 0; seed < 40; ++seed) {
        const auto first = run(seed, 100);
        EXPECT_EQ(run(seed, 100), first) << "seed " << seed;
        const auto other = run(seed, 357);
        EXPECT_EQ(commandersAndLevels(other), commandersAndLevels(first)) << "seed " << seed;
        std::vector<TroopType> a, b;
        for (const Entry& e : first) a.push_back(e.type);
        for (const Entry& e : other) b.push_back(e.type);
        if (a != b) ++reordered;
    }
    EXPECT_GT(reordered, 0);
}

TEST_F(WarArmiesTest, TheCampaignOpponentPlaysTheCurrentLevelOrTheLast) {
    const auto& campaigns = E2WarCampaignManger::Instance();
    const int32_t total = campaigns.TotalCampaignsCount();
    ASSERT_GE(total, 3);
    const struct {
        int32_t stored, played;
    } cases[] = {{0, 0}, {2, 2}, {total - 1, total - 1}, {total + 5, total - 1}, {-3, 0}};
    for (const auto& c : cases) {
        curLevel = c.stored;
        battle::PlayerInfos opponent;
        opponent.Name = "random name";
        opponent.FDataList.Add(data::FormationWarData(TroopType::CMD_WITCH_1, 0, 8, 0));
        armies.SetupOpponentInfosForCampaign(opponent);
        EXPECT_EQ(opponent.Name, "<Level> " + std::to_string(c.played + 1));
        battle::PlayerInfos expected;
        expected.FDataList = campaigns.GetWarCampaignDataByLevelIndex(c.played).FDataList;
        EXPECT_EQ(Entries(opponent), Entries(expected)) << "stored level " << c.stored;
    }
}

TEST_F(WarArmiesTest, BothSidesAreMadeWithTheOpponentByBattleType) {
    user.SetPlayerName("Hana");
    battle::PlayerManager players;
    armies.CreateWarPlayers(players, 0);
    ASSERT_EQ(players.PlayerCount(), 2);
    battle::PlayerInfos* me = players.MyInfos();
    battle::PlayerInfos* opponent = players.GetOpponentPlayerInfosByIndex(0);
    ASSERT_NE(me, nullptr);
    ASSERT_NE(opponent, nullptr);
    EXPECT_EQ(me->PlayerId, 0);
    EXPECT_TRUE(me->IsPlayer);
    EXPECT_TRUE(me->IsControlled);
    EXPECT_EQ(me->Name, "Hana");
    EXPECT_EQ(me->FDataList.size, 2);  // the default record's two usable slots
    EXPECT_EQ(opponent->PlayerId, 1);
    EXPECT_FALSE(opponent->IsControlled);
    EXPECT_TRUE(AINameManager::Instance().AINamesList().Contains(opponent->Name)) << opponent->Name;
    EXPECT_GE(opponent->FDataList.size, 2);

    curLevel = 1;
    battle::PlayerManager campaign;
    armies.CreateWarPlayers(campaign, 1);
    EXPECT_EQ(campaign.GetOpponentPlayerInfosByIndex(0)->Name, "<Level> 2");
    EXPECT_EQ(campaign.GetOpponentPlayerInfosByIndex(0)->FDataList.size,
              E2WarCampaignManger::Instance().GetWarCampaignDataByLevelIndex(1).FDataList.size);
}

}  // namespace
}  // namespace ai
