#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "UnitsFixture.h"
#include "battle/war/WarTickParticipants.h"

using core::WarPos;
using namespace unitsfixture;

namespace {

constexpr Picture SIXTEEN{".......", ".11....", ".222...", ".22C...", ".33333.", ".3333..", "......."};
constexpr Picture ARCHERS{".......", ".......", "..11...", "..1C...", "..11...", ".......", "......."};

struct Outcome {
    int32_t endTick = 0;
    std::vector<int32_t> checkValues;
    std::vector<int32_t> strengths;
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

struct Army {
    TroopType commander;
    int32_t level;
    int32_t shape;
};

class BattleSimulationTest : public UnitsTest {
protected:
    void LoadSmallTables() {
        LoadTables({MakeTroop(TroopType::SWORD, {{"hitpoints", 60},
                                                 {"criticalChance", 300},
                                                 {"blockChance", 200},
                                                 {"hitRate", 800},
                                                 {"dodgeChance", 100}}),
                    MakeTroop(TroopType::LONG_BOW, {{"hitpoints", 40},
                                                    {"attackRange", 5},
                                                    {"hitRate", 700},
                                                    {"bulletType", "NORMAL_SINGLE_ARROW_T_BOW"}})},
                   {MakeCommander(TroopType::CMD_SWORDSMAN_1, {{"hitpoints", 300}}),
                    MakeCommander(TroopType::CMD_ARCHER_1, {{"hitpoints", 200}, {"attackRange", 4}})},
                   {MakeFormation(TroopType::CMD_SWORDSMAN_1, TroopType::SWORD, SameShape(SIXTEEN)),
                    MakeFormation(TroopType::CMD_ARCHER_1, TroopType::LONG_BOW, SameShape(ARCHERS))});
    }

    // The tables the data build made from content/, as the game loads them at launch.
    bool LoadBuiltTables() {
        if (!std::getenv("GAME_RESOURCES")) return false;
        data::TroopsManager::Instance().LoadDatas();
        data::WarBaseManager::Instance().LoadDatas();
        data::FormationManager::Instance().LoadDatas();
        battle::BulletsManager::Instance().LoadDatas();
        core::MyRandom::LoadSeeds();
        return true;
    }

    // Every unit on the grid is alive and stands in the cell it believes it occupies; every live
    // unit is on the grid exactly once.
    void ExpectGridMatchesUnits(int32_t tick) {
        int32_t onGrid = 0;
        for (int32_t r = 0; r < scene->sceneRows; ++r)
            for (int32_t c = 0; c < scene->sceneCols; ++c) {
                const auto& cell = scene->GetScenePosInfo(r, c);
                for (bool side : {true, false})
                    for (battle::IAttackableItem* item : cell.ItemsOfSide(side)) {
                        ASSERT_FALSE(item->IsEnd()) << "tick " << tick;
                        ASSERT_EQ(item->CurWarPos(), WarPos(r, c)) << "tick " << tick;
                        ASSERT_EQ(item->IsPlayer(), side) << "tick " << tick;
                        ++onGrid;
                    }
            }
        int32_t live = 0;
        for (Formation* formation : battle::FormationManager::Instance().formationsList) {
            if (!formation->WB()->IsDead()) ++live;
            live += static_cast<int32_t>(LiveTroops(*formation).size());
        }
        ASSERT_EQ(onGrid, live) << "tick " << tick;
    }

    // Both armies deploy on their default cells and every formation attacks an enemy; ticks run
    // through the tick engine until one side is gone or the time limit.
    Outcome Fight(int32_t startIndex, const std::vector<Army>& mine, const std::vector<Army>& theirs,
                  bool checkGrid = true) {
        battle::FormationManager::Instance().Reset();
        auto& bullets = battle::BulletsManager::Instance();
        bullets.Reset();
        bullets.ApplyWarDatas(battle::TickManager::Instance(), scene.get());
        auto& ticks = battle::TickManager::Instance();
        ticks.Reset();
        ticks.ApplyWarDatas(participants);
        core::MyRandom::ResetIndex(startIndex);

        std::vector<Formation*> sides[2];
        for (int side = 0; side < 2; ++side) {
            const auto& army = side == 0 ? mine : theirs;
            for (size_t slot = 0; slot < army.size(); ++slot) {
                data::FormationWarData warData(army[slot].commander, static_cast<int32_t>(slot),
                                               army[slot].level, army[slot].shape);
                bool isPlayerSide = side == 0;
                WarPos start = battle::WarScene::GetDefaultFormationOriginPos(isPlayerSide,
                                                                              static_cast<int32_t>(slot), 0);
                sides[side].push_back(battle::FormationManager::Instance().CreateFormation(
                    warData, start, isPlayerSide ? 0 : 2, isPlayerSide ? player : opponent));
            }
        }
        for (int side = 0; side < 2; ++side)
            for (size_t i = 0; i < sides[side].size(); ++i)
                sides[side][i]->ATK(sides[1 - side][i % sides[1 - side].size()]);

        Outcome outcome;
        auto& manager = battle::FormationManager::Instance();
        for (int32_t tick = 1; tick <= 1050; ++tick) {
            ticks.TryToProcessTick_OnWarUpdating(tick);
            for (int frame = 0; frame < 8 && ticks.IsCurTickProcessing(); ++frame)
                core::MyCoroutineManager::Update(0.2f);
            EXPECT_FALSE(ticks.IsCurTickProcessing());
            outcome.checkValues.push_back(*ticks.GetTickValidateValue(tick));
            manager.UpdateAllFormations_PerFrame();
            if (checkGrid) ExpectGridMatchesUnits(tick);
            if (HasFailure()) break;
            if (manager.PlayerActivedFormationCount() == 0 || manager.OpponentActivedFormationCount() == 0) {
                outcome.endTick = tick;
                break;
            }
        }
        for (Formation* formation : manager.formationsList)
            outcome.strengths.push_back(formation->CurUnitStrength);
        manager.Clear();
        bullets.Clear();
        return outcome;
    }

    battle::WarTickParticipants participants{battle::WarTickParticipants::BulletsAndFormations()};
};

TEST_F(BattleSimulationTest, AFightRunsToAnEndWithTheGridConsistentAndRepeatsExactly) {
    LoadSmallTables();
    const std::vector<Army> mine{{TroopType::CMD_SWORDSMAN_1, 0, 0}, {TroopType::CMD_ARCHER_1, 0, 0}};
    const std::vector<Army> theirs{{TroopType::CMD_SWORDSMAN_1, 0, 4}, {TroopType::CMD_ARCHER_1, 0, 5}};
    Outcome first = Fight(123, mine, theirs);
    ASSERT_FALSE(HasFailure());
    EXPECT_GT(first.endTick, 0) << "the fight should be decided within the time limit";
    EXPECT_EQ(Fight(123, mine, theirs), first);
}

TEST_F(BattleSimulationTest, NineAgainstNineOfTheRealTablesKeepsTheGridConsistentAndRepeatsExactly) {
    if (!LoadBuiltTables()) GTEST_SKIP() << "GAME_RESOURCES is not set";
    std::vector<Army> mine, theirs;
    const auto& kinds = data::WarBaseManager::Instance().CommanderTypeList();
    ASSERT_GE(kinds.size, 9);
    for (int32_t slot = 0; slot < 9; ++slot) {
        mine.push_back({kinds[slot], slot % 9, slot % 8});
        theirs.push_back({kinds[(slot + 3) % kinds.size], (8 - slot) % 9, (slot + 4) % 8});
    }
    Outcome first = Fight(500, mine, theirs);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(Fight(500, mine, theirs, false), first);

    // The whole battle without per-tick checks stays far inside a second.
    auto started = std::chrono::steady_clock::now();
    Fight(777, mine, theirs, false);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    RecordProperty("battleSeconds", std::to_string(seconds));
    EXPECT_LT(seconds, 5.0);
}

}  // namespace
