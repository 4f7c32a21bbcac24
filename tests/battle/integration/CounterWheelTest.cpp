// The troop counter wheel of the content, checked in whole battles: for every counter the
// content's design note promises (kind A beats kind B), one formation of A meets one of B at
// the same level under both side AIs, from several start positions of the random table and on
// both sides of the field, and A must win a clear majority. With GAME_BALANCE_MATRIX=1 it also
// prints every kind against every other so that a designer retuning the tables can read the
// whole wheel (not asserted: only the promises are), on a wider sample and at another level when
// GAME_BALANCE_STARTS / GAME_BALANCE_LEVEL ask for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "battle/WarResultType.h"
#include "battle/hooks/CommandItemHooks.h"
#include "battle/hooks/IWarTutorialSteps.h"
#include "data/EnumNames.h"
#include "data/FormationManager.h"
#include "data/TroopData.h"
#include "data/TroopType.h"
#include "data/TroopsManager.h"
#include "support/BattleDriver.h"

namespace {

using data::TroopType;
using testsupport::BattleDriver;
using testsupport::BattleSetup;

// Spread over the 10007-value table, so that luck in the draws washes out. Each start also
// seeds the AI's stream, whoever stands on which side, so that A against B and B against A are
// the same battles mirrored.
constexpr int32_t START_INDICES[] = {0,    333,  1249, 1777, 2503, 2999, 3761, 4441,
                                     5009, 5555, 6271, 6666, 7507, 8111, 8761, 9333};
// Level index of both formations (level 3).
constexpr int32_t LEVEL_INDEX = 2;
// Size of the random table the start indices point into.
constexpr int32_t START_TABLE_SIZE = 10007;
// A counter holds when A wins at least this share of the battles (draws count against it).
constexpr double CLEAR_MAJORITY = 0.6;

struct Counter {
    TroopType strong;
    TroopType weak;
};

// Exactly the pairs of the wheel in content/README.md: each row's "Strong against" kinds that
// name the row among their "Weak against".
constexpr Counter PROMISED[] = {
    {TroopType::SWORD, TroopType::DAGGER},
    {TroopType::SWORD, TroopType::BALLISTA},
    {TroopType::DAGGER, TroopType::LONG_BOW},
    {TroopType::DAGGER, TroopType::CROSS_BOW},
    {TroopType::DAGGER, TroopType::CATAPULT},
    {TroopType::DAGGER, TroopType::BALLISTA},
    {TroopType::ARMOR_PIKE, TroopType::MOUNTED_ARMOR_LANCE},
    {TroopType::ARMOR_PIKE, TroopType::MOUNTED_HAMMER},
    {TroopType::ARMOR_PIKE, TroopType::MOUNTED_PIKE},
    {TroopType::ARMOR_PIKE, TroopType::DAGGER},
    {TroopType::LONG_BOW, TroopType::ARMOR_PIKE},
    {TroopType::LONG_BOW, TroopType::SWORD},
    {TroopType::LONG_BOW, TroopType::CROSS_BOW},
    {TroopType::CROSS_BOW, TroopType::ARMOR_PIKE},
    {TroopType::CATAPULT, TroopType::ARMOR_PIKE},
    {TroopType::CATAPULT, TroopType::CROSS_BOW},
    {TroopType::BALLISTA, TroopType::MOUNTED_ARMOR_LANCE},
    {TroopType::BALLISTA, TroopType::CATAPULT},
    {TroopType::MOUNTED_BOW, TroopType::ARMOR_PIKE},
    {TroopType::MOUNTED_BOW, TroopType::CATAPULT},
    {TroopType::MOUNTED_CROSS_BOW, TroopType::ARMOR_PIKE},
    {TroopType::MOUNTED_ARMOR_LANCE, TroopType::LONG_BOW},
    {TroopType::MOUNTED_ARMOR_LANCE, TroopType::SWORD},
    {TroopType::MOUNTED_ARMOR_LANCE, TroopType::CATAPULT},
    {TroopType::MOUNTED_PIKE, TroopType::MOUNTED_ARMOR_LANCE},
    {TroopType::MOUNTED_PIKE, TroopType::MOUNTED_HAMMER},
    {TroopType::MOUNTED_PIKE, TroopType::MOUNTED_BOW},
    {TroopType::MOUNTED_PIKE, TroopType::MOUNTED_CROSS_BOW},
    {TroopType::MOUNTED_HAMMER, TroopType::SWORD},
    {TroopType::MOUNTED_HAMMER, TroopType::LONG_BOW},
};

// One formation of the kind, in the first shape its troops prefer (where generated opponents
// mostly start).
data::FormationWarData Formation(TroopType kind, int32_t levelIndex) {
    data::FormationWarData entry;
    entry.BaseData = data::FormationManager::Instance().GetFormationDataByTroopType(kind);
    if (!entry.BaseData) throw std::logic_error("no formation leads " + std::string(data::EnumName(kind)));
    const auto& prefs = data::TroopsManager::Instance().GetTroopDataByType(kind)->FormationPref;
    entry.InitFormIndex = data::FormationData::DEFAULT_INIT_FORMATION_INDEX;
    for (int32_t shape = 0; shape < static_cast<int32_t>(prefs.size()); ++shape)
        if (prefs[shape] > 0) {
            entry.InitFormIndex = shape;
            break;
        }
    entry.SlotIndex = 0;
    entry.ForLevelIndex = levelIndex;
    return entry;
}

struct Tally {
    int32_t wins = 0;
    int32_t losses = 0;
    int32_t draws = 0;
    int32_t Battles() const { return wins + losses + draws; }
};

// Where and at which level the battles of one pair are fought.
struct Sample {
    std::vector<int32_t> startIndices;
    int32_t levelIndex = LEVEL_INDEX;
};

Sample AssertedSample() {
    return Sample{std::vector<int32_t>(std::begin(START_INDICES), std::end(START_INDICES)), LEVEL_INDEX};
}

// A's record against B over every start index, with A on the player's side and then on the
// opponent's.
Tally Fight(TroopType a, TroopType b, const Sample& sample) {
    Tally tally;
    for (int32_t startIndex : sample.startIndices)
        for (bool aIsPlayer : {true, false}) {
            BattleSetup setup;
            setup.playerArmy = {Formation(aIsPlayer ? a : b, sample.levelIndex)};
            setup.opponentArmy = {Formation(aIsPlayer ? b : a, sample.levelIndex)};
            setup.startIndex = startIndex;
            setup.engineSeed = 7 + static_cast<uint64_t>(startIndex);
            setup.headless = true;
            setup.recordDigests = false;
            setup.playerSideAI = true;
            BattleDriver driver(setup);
            const auto result = driver.Run().warResultType;
            const auto aWins =
                aIsPlayer ? battle::WarResultType::PLAYER_WIN : battle::WarResultType::OPPONENT_WIN;
            const auto bWins =
                aIsPlayer ? battle::WarResultType::OPPONENT_WIN : battle::WarResultType::PLAYER_WIN;
            if (result == aWins)
                ++tally.wins;
            else if (result == bWins)
                ++tally.losses;
            else
                ++tally.draws;
        }
    return tally;
}

std::string Name(TroopType kind) {
    return std::string(data::EnumName(kind));
}

class CounterWheelTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("GAME_RESOURCES")) GTEST_SKIP() << "GAME_RESOURCES is not set";
        BattleDriver::LoadTables();
    }
};

// The promises also keep the wheel a wheel: every kind must win one of its promised battles
// and lose one, so no kind beats everything and none is beaten by everything.
TEST_F(CounterWheelTest, EveryPromisedCounterWinsAClearMajorityAndEveryKindWinsAndLoses) {
    std::map<TroopType, bool> wonOne;
    std::map<TroopType, bool> lostOne;
    for (const Counter& counter : PROMISED) {
        const Tally tally = Fight(counter.strong, counter.weak, AssertedSample());
        const bool holds = tally.wins >= CLEAR_MAJORITY * tally.Battles();
        EXPECT_TRUE(holds) << Name(counter.strong) << " should beat " << Name(counter.weak) << ": won "
                           << tally.wins << ", lost " << tally.losses << ", drew " << tally.draws;
        wonOne[counter.strong] |= holds;
        lostOne[counter.weak] |= holds;
    }
    for (TroopType kind : data::TroopsManager::Instance().TroopTypeList()) {
        EXPECT_TRUE(wonOne[kind]) << Name(kind) << " wins none of the battles the wheel promises it";
        EXPECT_TRUE(lostOne[kind]) << Name(kind)
                                   << " loses none of the battles the wheel promises against it";
    }
}

// The first battle a new player fights, with the tutorial not yet finished: swordsmen and dagger
// fighters of level 1 in the line against the outrider's horse archers alone, whose commander
// starts at half live and who get no side AI. Whatever the troop tables say, attacking must win
// it from every start position (the player's side AI stands in for the player's orders).
TEST_F(CounterWheelTest, TheTutorialBattleIsWonFromEveryStart) {
    struct UnfinishedTutorial final : battle::IWarTutorialSteps {
        bool IsTutorialFinished(battle::WarTutorialStep) const override { return false; }
        void FinishTutorial(battle::WarTutorialStep) override {}
    } unfinished;
    battle::CommandItemHooks::InstallTutorialSteps(&unfinished);
    for (int32_t startIndex : START_INDICES) {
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

// A whole number from the environment for the matrix printout, or the fallback when unset.
int32_t EnvInt(const char* name, int32_t fallback, int32_t min, int32_t max) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < min || value > max)
        throw std::invalid_argument(std::string(name) + "=" + text + ": expected a whole number in " +
                                    std::to_string(min) + ".." + std::to_string(max));
    return static_cast<int32_t>(value);
}

// The matrix sample: the asserted start indices at the asserted level unless
// GAME_BALANCE_STARTS=N asks for N indices spread evenly over the table (shifted by
// GAME_BALANCE_START_OFFSET, to draw a sample disjoint from another) and GAME_BALANCE_LEVEL for
// another level index.
Sample MatrixSample() {
    Sample sample = AssertedSample();
    sample.levelIndex = EnvInt("GAME_BALANCE_LEVEL", LEVEL_INDEX, 0, 8);
    const int32_t count = EnvInt("GAME_BALANCE_STARTS", 0, 0, START_TABLE_SIZE);
    if (count == 0) return sample;
    const int32_t offset = EnvInt("GAME_BALANCE_START_OFFSET", 0, 0, START_TABLE_SIZE - 1);
    sample.startIndices.clear();
    for (int32_t i = 0; i < count; ++i)
        sample.startIndices.push_back(static_cast<int32_t>(
            (offset + static_cast<int64_t>(i) * START_TABLE_SIZE / count) % START_TABLE_SIZE));
    return sample;
}

TEST_F(CounterWheelTest, PrintsTheWholeWinMatrixWhenAsked) {
    const char* wanted = std::getenv("GAME_BALANCE_MATRIX");
    if (!wanted || std::string_view(wanted) != "1")
        GTEST_SKIP() << "set GAME_BALANCE_MATRIX=1 to print the matrix";
    const Sample sample = MatrixSample();
    const auto& kinds = data::TroopsManager::Instance().TroopTypeList();
    std::map<TroopType, int32_t> column;
    for (int32_t index = 0; index < kinds.size; ++index) column[kinds[index]] = index;
    std::vector<std::vector<Tally>> matrix(kinds.size, std::vector<Tally>(kinds.size));
    for (int32_t row = 0; row < kinds.size; ++row)
        for (int32_t col = row + 1; col < kinds.size; ++col) {
            const Tally tally = Fight(kinds[row], kinds[col], sample);
            matrix[row][col] = tally;
            matrix[col][row] = Tally{tally.losses, tally.wins, tally.draws};
        }
    const int32_t battles = static_cast<int32_t>(sample.startIndices.size()) * 2;
    std::printf("\nWins of the row kind against the column kind, out of %d battles each (level index %d):\n",
                battles, sample.levelIndex);
    std::printf("%-20s", "");
    for (int32_t col = 0; col < kinds.size; ++col) std::printf("%4d", col + 1);
    std::printf("  won lost\n");
    for (int32_t row = 0; row < kinds.size; ++row) {
        std::printf("%2d %-17s", row + 1, Name(kinds[row]).c_str());
        int32_t beaten = 0;
        int32_t lostTo = 0;
        for (int32_t col = 0; col < kinds.size; ++col) {
            if (col == row) {
                std::printf("   -");
                continue;
            }
            const Tally& tally = matrix[row][col];
            std::printf("%4d", tally.wins);
            beaten += tally.wins > tally.losses;
            lostTo += tally.losses > tally.wins;
        }
        std::printf("  %3d %4d\n", beaten, lostTo);
    }
    // The promises from the thinnest up, with the share the asserted test would demand.
    std::vector<std::pair<double, std::string>> promises;
    for (const Counter& counter : PROMISED) {
        const Tally& tally = matrix[column[counter.strong]][column[counter.weak]];
        const double share = static_cast<double>(tally.wins) / battles;
        promises.emplace_back(share, Name(counter.strong) + " over " + Name(counter.weak) + ": " +
                                         std::to_string(tally.wins) + " of " + std::to_string(battles) +
                                         (share >= CLEAR_MAJORITY ? "" : "  (below the bar)"));
    }
    std::sort(promises.begin(), promises.end());
    std::printf("Promises, thinnest first:\n");
    for (const auto& promise : promises)
        std::printf("  %5.1f %%  %s\n", promise.first * 100, promise.second.c_str());
    std::fflush(stdout);
}

}  // namespace
