/*
 * Runs whole battles without frames and checks that the grid and the units agree after every tick
 * and that the same battle gives the same outcome twice. A test loads tables first, either small
 * ones written here or the built ones, and then calls Fight, which configures a BattleDriver and
 * returns its BattleOutcome. The checks hang on the driver's tick callback and only read the
 * battle. Tables and formations live in shared managers, so state left over from one battle could
 * show up as a different outcome in the next.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "UnitsFixture.h"
#include "support/BattleDriver.h"

using core::WarPos;
using data::FormationWarData;
using testsupport::BattleDriver;
using testsupport::BattleOutcome;
using testsupport::BattleSetup;
using namespace unitsfixture;

namespace {

// SIXTEEN has 2 + 3 + 2 + 5 + 4 = 16 digit cells around its C, and ARCHERS has 2 + 1 + 2 = 5.
constexpr Picture SIXTEEN{".......", ".11....", ".222...", ".22C...", ".33333.", ".3333..", "......."};
constexpr Picture ARCHERS{".......", ".......", "..11...", "..1C...", "..11...", ".......", "......."};

class BattleSimulationTest : public UnitsTest {
protected:
    // A small rule set of two troop kinds, each paired with one commander by a formation. Armies
    // fought after this call may use only CMD_SWORDSMAN_1 and CMD_ARCHER_1.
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
    static bool LoadBuiltTables() {
        // Only the presence of the variable is tested here; false lets the caller skip instead of
        // failing where no built data is at hand.
        if (!std::getenv("GAME_RESOURCES")) return false;
        BattleDriver::LoadTables();
        return true;
    }

    // Every unit on the grid is alive and stands in the cell it believes it occupies; every live
    // unit is on the grid exactly once.
    void ExpectGridMatchesUnits(const battle::WarScene& scene, int32_t tick) {
        // Two counts are compared. A unit listed in two cells fails the position check in one of
        // them, one listed twice in a cell makes onGrid too large, and a live unit that is missing
        // makes it too small.
        int32_t onGrid = 0;
        for (int32_t r = 0; r < scene.sceneRows; ++r)
            for (int32_t c = 0; c < scene.sceneCols; ++c) {
                const auto& cell = scene.GetScenePosInfo(r, c);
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
            // Counted apart from the troops: a formation with 5 live troops whose WB() is not dead
            // adds 6.
            if (!formation->WB()->IsDead()) ++live;
            live += static_cast<int32_t>(LiveTroops(*formation).size());
        }
        ASSERT_EQ(onGrid, live) << "tick " << tick;
    }

    // Both armies deploy on their default cells through the war's order of work and every
    // formation is ordered to attack an enemy; ticks run without frames until one side is gone or
    // the time limit.
    BattleOutcome Fight(int32_t startIndex, const std::vector<FormationWarData>& mine,
                        const std::vector<FormationWarData>& theirs, bool checkGrid = true) {
        BattleSetup setup;
        setup.playerArmy = mine;
        setup.opponentArmy = theirs;
        setup.startIndex = startIndex;
        setup.frameTime = 0.2f;
        setup.headless = true;
        setup.opponentSideAI = false;
        // Spreads the attackers over the enemies and wraps round: against 3 enemies, slot 4
        // attacks number 1. The enemy count must not be zero.
        setup.attackOrder = [](int32_t slot, int32_t enemies) { return slot % enemies; };
        BattleDriver driver(setup);
        if (checkGrid)
            driver.onTickDone = [&](int32_t tick) {
                // A failed ASSERT leaves only the helper, not the battle, so without this test one
                // broken cell would be reported again on every later tick.
                if (!HasFailure()) ExpectGridMatchesUnits(*driver.Scene(), tick);
            };
        return driver.Run();
    }
};

TEST_F(BattleSimulationTest, AFightRunsToAnEndWithTheGridConsistentAndRepeatsExactly) {
    LoadSmallTables();
    const std::vector<FormationWarData> mine{{TroopType::CMD_SWORDSMAN_1, 0, 0, 0},
                                             {TroopType::CMD_ARCHER_1, 1, 0, 0}};
    const std::vector<FormationWarData> theirs{{TroopType::CMD_SWORDSMAN_1, 0, 0, 4},
                                               {TroopType::CMD_ARCHER_1, 1, 0, 5}};
    const BattleOutcome first = Fight(123, mine, theirs);
    ASSERT_FALSE(HasFailure());
    // One side must be wiped out; both at zero would also pass. Survivors on both sides mean that
    // the time limit ended the fight.
    EXPECT_TRUE(first.playerSurvivors == 0 || first.opponentSurvivors == 0)
        << "the fight should be decided within the time limit";
    EXPECT_EQ(Fight(123, mine, theirs), first);
}

TEST_F(BattleSimulationTest, NineAgainstNineOfTheRealTablesKeepsTheGridConsistentAndRepeatsExactly) {
    if (!LoadBuiltTables()) GTEST_SKIP() << "GAME_RESOURCES is not set";
    std::vector<FormationWarData> mine, theirs;
    const auto& kinds = data::WarBaseManager::Instance().CommanderTypeList();
    ASSERT_GE(kinds.size, 9);
    for (int32_t slot = 0; slot < 9; ++slot) {
        // kinds is indexed directly by slot, hence the check for at least 9. The opponents take
        // kinds three places on, wrapping at the end: with 9 kinds, slot 7 gets number 1. The last
        // two numbers wrap as well, so slot 8 gives 8 and 0 here, and 0 and 4 for the opponents.
        mine.emplace_back(kinds[slot], slot, slot % 9, slot % 8);
        theirs.emplace_back(kinds[(slot + 3) % kinds.size], slot, (8 - slot) % 9, (slot + 4) % 8);
    }
    const BattleOutcome first = Fight(500, mine, theirs);
    ASSERT_FALSE(HasFailure());
    // The repeat runs without the grid check, so equal outcomes also show that checking does not
    // disturb the battle.
    EXPECT_EQ(Fight(500, mine, theirs, false), first);

    // The whole battle without per-tick checks stays far inside a second.
    auto started = std::chrono::steady_clock::now();
    Fight(777, mine, theirs, false);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    RecordProperty("battleSeconds", std::to_string(seconds));
    // The time covers all of Fight, including setting up the driver, and is wall time, so a busy
    // machine counts against the limit.
    EXPECT_LT(seconds, 5.0);
}

}  // namespace
