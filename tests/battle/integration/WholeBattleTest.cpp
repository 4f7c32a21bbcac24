// A whole computer-against-computer battle of nine formations a side at level index 8, paced by
// rendered frames: it must end with a result within the time limit, and no formation may stand
// idle while the enemy still lives (the sanitizer build checks that nothing leaks).
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "battle/Formation.h"
#include "battle/FormationManager.h"
#include "battle/SubFormation.h"
#include "battle/Troop.h"
#include "battle/WarBase.h"
#include "battle/WarResultType.h"
#include "data/EnumNames.h"
#include "data/TroopType.h"
#include "support/BattleDriver.h"

namespace {

using testsupport::BattleDriver;
using testsupport::BattleSetup;

// A live formation is stuck when, for this many ticks in a row while an enemy formation lives,
// none of its units changed cell, lost or gained live, or started an attack.
constexpr int32_t STUCK_TICKS = 100;

struct Watch {
    uint64_t signature = 0;
    int32_t sinceTick = 0;
};

uint64_t Activity(const battle::Formation& formation) {
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&](const battle::WarUnit& unit) {
        for (int64_t v : {int64_t{unit.CurPos.Row}, int64_t{unit.CurPos.Col}, int64_t{unit.dynamicAttr.Live},
                          int64_t{unit.nextAttackTick}, int64_t{unit.isDead}}) {
            hash ^= static_cast<uint64_t>(v);
            hash *= 1099511628211ull;
        }
    };
    mix(*formation.WB());
    for (const auto* sub : formation.subFormations)
        for (const battle::Troop* troop : sub->troopArray)
            if (troop != nullptr) mix(*troop);
    return hash;
}

// Watches every live formation after each tick and names those that stay idle too long.
struct IdleWatch {
    void Observe(int32_t tick) {
        auto& formations = battle::FormationManager::Instance();
        for (bool side : {true, false}) {
            const bool enemyLives = formations.GetEnemyFormationList(side).size > 0;
            for (const battle::Formation* formation : formations.GetFriendFormationList(side)) {
                if (formation->IsEnd()) continue;
                Watch& watch = watches[formation];
                const uint64_t now = Activity(*formation);
                if (now != watch.signature || !enemyLives) {
                    watch.signature = now;
                    watch.sinceTick = tick;
                }
                longestIdle = std::max(longestIdle, tick - watch.sinceTick);
                if (tick - watch.sinceTick == STUCK_TICKS)
                    stuck.push_back(std::string(side ? "player " : "opponent ") +
                                    std::string(data::EnumName(formation->WB()->MTroopType())) +
                                    " idle since tick " + std::to_string(watch.sinceTick));
            }
        }
    }

    std::map<const battle::Formation*, Watch> watches;
    std::vector<std::string> stuck;
    int32_t longestIdle = 0;
};

class WholeBattleTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("GAME_RESOURCES")) GTEST_SKIP() << "GAME_RESOURCES is not set";
        BattleDriver::LoadTables();
    }
};

TEST_F(WholeBattleTest, NineAgainstNineUnderTwoSideAIsEndsWithAResultAndNoFormationStuck) {
    for (int32_t startIndex : {0, 512}) {
        SCOPED_TRACE("start index " + std::to_string(startIndex));
        BattleSetup setup;
        setup.playerArmy = BattleDriver::Army(9, 8, 0, 0);
        setup.opponentArmy = BattleDriver::Army(9, 8, 5, 2);
        setup.startIndex = startIndex;
        setup.frameTime = 1.0f / 30.0f;
        setup.engineSeed = 99 + static_cast<uint64_t>(startIndex);
        setup.playerSideAI = true;
        setup.playEnding = true;
        BattleDriver driver(setup);

        IdleWatch watch;
        driver.onTickDone = [&](int32_t tick) { watch.Observe(tick); };
        const auto outcome = driver.Run();

        EXPECT_NE(outcome.warResultType, battle::WarResultType::NONE);
        EXPECT_LE(outcome.endTick, 1050);
        EXPECT_EQ(watch.watches.size(), 18u) << "every formation was deployed and watched";
        EXPECT_TRUE(watch.stuck.empty()) << ::testing::PrintToString(watch.stuck);
        const std::string suffix = "_" + std::to_string(startIndex);
        RecordProperty("longest_idle_ticks" + suffix, watch.longestIdle);
        RecordProperty("end_tick" + suffix, outcome.endTick);
        RecordProperty("result" + suffix, static_cast<int>(outcome.warResultType));
        RecordProperty("survivors" + suffix, std::to_string(outcome.playerSurvivors) + ":" +
                                                 std::to_string(outcome.opponentSurvivors));
        switch (outcome.warResultType) {
            case battle::WarResultType::PLAYER_WIN:
                EXPECT_EQ(outcome.opponentSurvivors, 0);
                EXPECT_GT(outcome.playerSurvivors, 0);
                break;
            case battle::WarResultType::OPPONENT_WIN:
                EXPECT_EQ(outcome.playerSurvivors, 0);
                EXPECT_GT(outcome.opponentSurvivors, 0);
                break;
            case battle::WarResultType::DRAW:
                EXPECT_EQ(outcome.endTick, 1050) << "a draw only at the time limit, or with both sides gone";
                break;
            default:
                break;
        }
    }
}

}  // namespace

namespace {

// The watch above could pass by never firing: two armies with no side AI and no player commands
// hold their deployment cells out of reach of each other, and must all be named.
TEST_F(WholeBattleTest, ArmiesWithoutCommandsStandIdleAndAreCalledStuckUntilTheDrawAtTheLimit) {
    BattleSetup setup;
    setup.playerArmy = BattleDriver::Army(9, 8, 0, 0);
    setup.opponentArmy = BattleDriver::Army(9, 8, 5, 2);
    setup.opponentSideAI = false;
    setup.headless = true;
    BattleDriver driver(setup);
    IdleWatch watch;
    driver.onTickDone = [&](int32_t tick) { watch.Observe(tick); };
    const auto outcome = driver.Run();
    EXPECT_EQ(outcome.warResultType, battle::WarResultType::DRAW);
    EXPECT_EQ(outcome.playerWarResult, battle::PlayerWarResultType::DRAW);
    EXPECT_EQ(outcome.endTick, 1050);
    EXPECT_EQ(outcome.playerSurvivors, 9);
    EXPECT_EQ(outcome.opponentSurvivors, 9);
    EXPECT_EQ(watch.stuck.size(), 18u) << ::testing::PrintToString(watch.stuck);
}

}  // namespace
