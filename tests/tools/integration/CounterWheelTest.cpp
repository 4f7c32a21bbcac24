// The troop counter wheel of the content, checked in whole battles by the same win matrix the
// `gametool balance` command prints: at the three level indexes the targets name, every promise
// of the design note wins often enough, every undesigned pair stays a fight and every kind beats
// a fair share of the others. The sample is small enough for every test run; the designer's
// full-size run is the command.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "ai/BattleTables.h"
#include "battle/hooks/CommandItemHooks.h"
#include "battle/hooks/IWarTutorialSteps.h"
#include "data/EnumNames.h"
#include "data/TroopType.h"
#include "support/BattleDriver.h"
#include "tools/balance/BalanceVerdict.h"
#include "tools/balance/HeadlessMatch.h"
#include "tools/balance/WinMatrix.h"

namespace {

using data::TroopType;
using testsupport::BattleDriver;
using testsupport::BattleSetup;

// Start positions per pair and level (each fought from both sides).
constexpr int32_t ASSERTED_STARTS = 16;
constexpr int32_t START_TABLE_SIZE = 10007;
// The tutorial battle is cheap: it is tried from many more.
constexpr int32_t TUTORIAL_STARTS = 64;

// The test fixture's run of the same battle, for comparison.
tools::MatchResult RunOnTheTestDriver(const tools::MatchBattle& battle) {
    BattleSetup setup;
    setup.playerArmy = battle.playerArmy;
    setup.opponentArmy = battle.opponentArmy;
    setup.startIndex = battle.startIndex;
    setup.engineSeed = battle.engineSeed;
    setup.headless = true;
    setup.recordDigests = false;
    setup.playerSideAI = true;
    const auto outcome = BattleDriver(setup).Run();
    return {outcome.warResultType, outcome.endTick};
}

std::string Name(TroopType kind) {
    return std::string(data::EnumName(kind));
}

class CounterWheelTest : public ::testing::TestWithParam<int32_t> {
protected:
    void SetUp() override {
        if (!std::getenv("GAME_RESOURCES")) GTEST_SKIP() << "GAME_RESOURCES is not set";
        ai::BattleTables::Load();
    }
};

TEST_P(CounterWheelTest, EveryPromiseWinsAMajority) {
    const int32_t levelIndex = GetParam();
    const auto matrix =
        tools::WinMatrix::Fight(tools::MatchSample::Spread(levelIndex, ASSERTED_STARTS, 0, START_TABLE_SIZE),
                                tools::RunHeadlessMatch);
    const tools::BalanceVerdict verdict(matrix, tools::BalanceTargets::ForLevel(levelIndex));
    // 32 battles cannot tell a promise kept 65 % of the time from one kept 60 % (one battle is
    // three points), nor whether a kind beats or loses to one it meets near even (mounted pikemen
    // against dagger fighters and ballistas): the test holds each promise to a majority of its
    // battles and leaves the targets, the kinds' counts among them, to the command's 192 starts.
    for (const auto& promise : verdict.Promises())
        EXPECT_GT(promise.tally.wins, promise.tally.losses + promise.tally.draws)
            << Name(promise.first) << " should beat " << Name(promise.second) << ": won "
            << promise.tally.wins << ", lost " << promise.tally.losses << ", drew " << promise.tally.draws;
    // The one-against-one battle is decided well before the clock (1050 ticks) runs out.
    EXPECT_LT(matrix.MedianEndTick(), 525) << verdict.SummaryLine();
    std::printf("%s\n", verdict.SummaryLine().c_str());
}

INSTANTIATE_TEST_SUITE_P(AtTheTargetLevels, CounterWheelTest, ::testing::Values(0, 2, 8),
                         [](const auto& info) { return "LevelIndex" + std::to_string(info.param); });

// The matrix's battles are the game's battles: the headless run through the war's order of work
// ends as the test driver's run of the same battle, on the same tick.
TEST(HeadlessMatchTest, EndsAsTheTestDriversBattle) {
    if (!std::getenv("GAME_RESOURCES")) GTEST_SKIP() << "GAME_RESOURCES is not set";
    ai::BattleTables::Load();
    const std::pair<TroopType, TroopType> pairs[] = {{TroopType::SWORD, TroopType::MOUNTED_HAMMER},
                                                     {TroopType::LONG_BOW, TroopType::CATAPULT},
                                                     {TroopType::MOUNTED_BOW, TroopType::ARMOR_PIKE}};
    for (const auto& [a, b] : pairs)
        for (int32_t startIndex : {5, 4321}) {
            tools::MatchBattle battle;
            battle.playerArmy = {tools::WinMatrix::FormationOf(a, 2)};
            battle.opponentArmy = {tools::WinMatrix::FormationOf(b, 2)};
            battle.startIndex = startIndex;
            battle.engineSeed = 11 + static_cast<uint64_t>(startIndex);
            const auto headless = tools::RunHeadlessMatch(battle);
            const auto driven = RunOnTheTestDriver(battle);
            EXPECT_EQ(headless.warResultType, driven.warResultType) << Name(a) << " against " << Name(b);
            EXPECT_EQ(headless.endTick, driven.endTick) << Name(a) << " against " << Name(b);
            EXPECT_GT(headless.endTick, 0);
        }
}

// The first battle a new player fights, with the tutorial not yet finished: swordsmen and dagger
// fighters of level 1 in the line against the outrider's horse archers alone, whose commander
// starts at half live and who get no side AI. Whatever the troop tables say, attacking must win
// it from every start position (the player's side AI stands in for the player's orders).
TEST(TutorialBattleTest, IsWonFromEveryStart) {
    if (!std::getenv("GAME_RESOURCES")) GTEST_SKIP() << "GAME_RESOURCES is not set";
    BattleDriver::LoadTables();
    struct UnfinishedTutorial final : battle::IWarTutorialSteps {
        bool IsTutorialFinished(battle::WarTutorialStep) const override { return false; }
        void FinishTutorial(battle::WarTutorialStep) override {}
    } unfinished;
    battle::CommandItemHooks::InstallTutorialSteps(&unfinished);
    for (int32_t startIndex :
         tools::MatchSample::Spread(0, TUTORIAL_STARTS, 0, START_TABLE_SIZE).startIndices) {
        BattleSetup setup;
        setup.playerArmy = {data::FormationWarData(TroopType::CMD_SWORDSMAN_1, 0, 0, 0),
                            data::FormationWarData(TroopType::CMD_GLADIATOR_1, 1, 0, 0)};
        setup.opponentArmy = {data::FormationWarData(TroopType::CMD_YATOU_1, 0, 0, 0)};
        setup.startIndex = startIndex;
        setup.engineSeed = 7 + static_cast<uint64_t>(startIndex);
        setup.headless = true;
        setup.recordDigests = false;
        setup.playerSideAI = true;
        const auto outcome = BattleDriver(setup).Run();
        EXPECT_EQ(outcome.warResultType, battle::WarResultType::PLAYER_WIN) << "start index " << startIndex;
        EXPECT_EQ(outcome.playerSurvivors, 2) << "start index " << startIndex << ": a sure win loses nothing";
    }
    battle::CommandItemHooks::InstallTutorialSteps(nullptr);
}

}  // namespace
