// The win matrix's book-keeping and its verdict, on stand-in battles whose outcome is a rule of
// the two armies: mirrored battles, the shares (a draw is no counter, but half a point in an
// undesigned pair), the kinds' counts and the orders a designer reads them in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>

#include "ai/BattleTables.h"
#include "tools/balance/BalanceVerdict.h"
#include "tools/balance/HeadlessMatch.h"
#include "tools/balance/WinMatrix.h"

namespace {

using battle::WarResultType;
using data::TroopType;
using tools::BalanceTargets;
using tools::BalanceVerdict;
using tools::MatchBattle;
using tools::MatchResult;
using tools::MatchSample;
using tools::WinMatrix;

// Reads the kind from the first entry only, so it speaks for the whole army only while an army
// holds one kind. An empty army makes at(0) throw.
TroopType KindOf(const std::vector<data::FormationWarData>& army) {
    return army.at(0).BaseData->UnitType;
}

class BalanceVerdictTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip returns from SetUp before the tables load, and gtest then leaves the test body
        // out as well.
        if (!std::getenv("GAME_RESOURCES")) GTEST_SKIP() << "GAME_RESOURCES is not set";
        ai::BattleTables::Load();
    }
    // Level index 2 with three start indices, beginning at 0, over a table of 10007 entries.
    // Fought from both sides, three starts make six battles per pair.
    const MatchSample sample = MatchSample::Spread(2, 3, 0, 10007);
};

TEST_F(BalanceVerdictTest, EveryPairFightsEveryStartFromBothSidesAndTheTalliesMirror) {
    std::map<std::pair<TroopType, TroopType>, std::multiset<int32_t>> fought;
    int32_t lastDone = 0;
    int32_t lastTotal = 0;
    // The lower kind wins as the player and draws as the opponent.
    const auto matrix = WinMatrix::Fight(
        sample,
        [&](const MatchBattle& battle) {
            const TroopType player = KindOf(battle.playerArmy);
            const TroopType opponent = KindOf(battle.opponentArmy);
            // A multiset keeps repeats, so a start fought twice by the same ordered pair would
            // show up below.
            fought[{player, opponent}].insert(battle.startIndex);
            // The end tick depends on the start, which gives LongestEndTick something to pick
            // from.
            return MatchResult{player < opponent ? WarResultType::PLAYER_WIN : WarResultType::DRAW,
                               100 + battle.startIndex % 7};
        },
        [&](int32_t done, int32_t total) {
            // Progress must rise by exactly one per battle, with no jump and no repeat.
            EXPECT_EQ(done, lastDone + 1);
            lastDone = done;
            lastTotal = total;
        });
    // 12 kinds make 12 * 11 / 2 = 66 pairs, and 3 starts from 2 sides make 6 battles each: 396 in
    // all.
    EXPECT_EQ(lastTotal, 66 * 6);
    EXPECT_EQ(lastDone, lastTotal);
    EXPECT_EQ(fought.size(), 132u) << "every ordered pair of the 12 kinds";
    for (const auto& [pair, starts] : fought)
        EXPECT_EQ(starts, std::multiset<int32_t>(sample.startIndices.begin(), sample.startIndices.end()));
    const auto& sword = matrix.At(TroopType::SWORD, TroopType::DAGGER);
    const auto& dagger = matrix.At(TroopType::DAGGER, TroopType::SWORD);
    // The sword wins its three battles as the player; the three with the dagger as the player are
    // draws. The dagger's cell must hold the same six battles seen from the other side.
    EXPECT_EQ(sword.wins, 3);
    EXPECT_EQ(sword.draws, 3);
    EXPECT_EQ(sword.losses, 0);
    EXPECT_EQ(dagger.losses, sword.wins);
    EXPECT_EQ(dagger.draws, sword.draws);
    EXPECT_EQ(matrix.BattlesPerPair(), 6);
    int32_t longest = 0;
    for (int32_t start : sample.startIndices) longest = std::max(longest, 100 + start % 7);
    EXPECT_EQ(matrix.LongestEndTick(), longest);
    // A commander kind is not among the 12 kinds fought, so it has no cell.
    EXPECT_THROW(matrix.At(TroopType::CMD_ARCHER_1, TroopType::SWORD), std::out_of_range);
}

TEST_F(BalanceVerdictTest, DrawsFailPromisesButMakeUndesignedPairsEven) {
    const auto matrix = WinMatrix::Fight(sample, [](const MatchBattle&) {
        return MatchResult{WarResultType::DRAW, 1050};
    });
    const BalanceVerdict verdict(matrix, BalanceTargets::ForLevel(2));
    // 30 promised and 36 undesigned pairs add up to the 66 pairs of the matrix.
    ASSERT_EQ(verdict.Promises().size(), 30u);
    ASSERT_EQ(verdict.Undesigned().size(), 36u);
    for (const auto& promise : verdict.Promises()) EXPECT_FALSE(promise.meets);
    for (const auto& pair : verdict.Undesigned()) {
        EXPECT_DOUBLE_EQ(pair.share, 0.5);
        EXPECT_TRUE(pair.meets);
    }
    for (const auto& kind : verdict.Kinds()) EXPECT_FALSE(kind.meets) << "a kind that beats none";
    EXPECT_FALSE(verdict.Met());
}

// The kind earlier in the troop table always wins: a ladder, not a wheel.
TEST_F(BalanceVerdictTest, ALadderKeepsThePromisesDownTheTableAndFailsTheRest) {
    const auto matrix = WinMatrix::Fight(sample, [](const MatchBattle& battle) {
        const bool playerFirst = KindOf(battle.playerArmy) < KindOf(battle.opponentArmy);
        return MatchResult{playerFirst ? WarResultType::PLAYER_WIN : WarResultType::OPPONENT_WIN, 150};
    });
    const BalanceVerdict verdict(matrix, BalanceTargets::ForLevel(0));
    // A promise holds here just when its winner stands earlier in the table than its loser,
    // whichever side it played.
    for (const auto& promise : verdict.Promises())
        EXPECT_EQ(promise.meets, promise.first < promise.second)
            << static_cast<int>(promise.first) << " over " << static_cast<int>(promise.second);
    for (size_t i = 1; i < verdict.Promises().size(); ++i)
        EXPECT_LE(verdict.Promises()[i - 1].share, verdict.Promises()[i].share) << "thinnest first";
    // On a ladder one kind takes the whole pair, so its share is 0 or 1, as far from even as it
    // can be.
    for (const auto& pair : verdict.Undesigned()) EXPECT_FALSE(pair.meets);
    const auto& kinds = verdict.Kinds();
    // Kinds are listed from the most beaten opponents down: the top of the ladder beats the other
    // 11, the bottom loses to them.
    EXPECT_EQ(kinds.front().beats, 11);
    EXPECT_EQ(kinds.back().losesTo, 11);
    int32_t meeting = 0;
    for (const auto& kind : kinds) meeting += kind.meets;
    // The ladder's kinds beat 11, 10, down to 0 others, and the counts 3, 4, 5, 6, 7 and 8 make
    // six kinds.
    EXPECT_EQ(meeting, 6) << "only the kinds beating 3 to 8 others";
}

TEST_F(BalanceVerdictTest, UndesignedPairsComeFurthestFromEvenFirst) {
    // The player wins from the first start only, so a pair scores 1 of 6 or, mirrored, 5 of 6;
    // the sword's pairs are decided by the sword instead.
    const auto matrix = WinMatrix::Fight(sample, [this](const MatchBattle& battle) {
        if (KindOf(battle.playerArmy) == TroopType::SWORD) return MatchResult{WarResultType::PLAYER_WIN, 1};
        if (KindOf(battle.opponentArmy) == TroopType::SWORD)
            return MatchResult{WarResultType::OPPONENT_WIN, 1};
        // Outside the sword's pairs, a kind wins 1 of its 3 battles as the player and 2 of 3 as
        // the opponent: 3 of 6, a share of 0.5.
        const bool first = battle.startIndex == sample.startIndices[0];
        return MatchResult{first ? WarResultType::PLAYER_WIN : WarResultType::OPPONENT_WIN, 1};
    });
    const BalanceVerdict verdict(matrix, BalanceTargets::ForLevel(2));
    const auto& undesigned = verdict.Undesigned();
    // The sword wins all six battles of its pairs, so its distance from even is 0.5, the largest
    // possible, and such a pair leads the list.
    EXPECT_EQ(undesigned.front().first, TroopType::SWORD);
    EXPECT_DOUBLE_EQ(undesigned.front().share, 1.0);
    // Ordered by distance from 0.5 in either direction, so shares of 0 and 1 rank alike.
    for (size_t i = 1; i < undesigned.size(); ++i)
        EXPECT_GE(std::abs(undesigned[i - 1].share - 0.5), std::abs(undesigned[i].share - 0.5));
    EXPECT_DOUBLE_EQ(undesigned.back().share, 0.5);
}

TEST(MatchSampleTest, SpreadsStartsOverTheTableAndRefusesImpossibleSamples) {
    const auto sample = MatchSample::Spread(4, 4, 10, 100);
    EXPECT_EQ(sample.levelIndex, 4);
    // Four starts over 100 entries lie 25 apart, counted from the first start, 10.
    EXPECT_EQ(sample.startIndices, (std::vector<int32_t>{10, 35, 60, 85}));
    // Two starts lie 50 apart; 90 + 50 = 140 runs past the table and wraps to 40.
    EXPECT_EQ(MatchSample::Spread(0, 2, 90, 100).startIndices, (std::vector<int32_t>{90, 40}));
    // Refused are a sample of no starts, more starts than the table has entries (101 of 100), and
    // a first start just past the last index, 99.
    EXPECT_THROW(MatchSample::Spread(0, 0, 0, 100), std::invalid_argument);
    EXPECT_THROW(MatchSample::Spread(0, 101, 0, 100), std::invalid_argument);
    EXPECT_THROW(MatchSample::Spread(0, 5, 100, 100), std::invalid_argument);
}

}  // namespace
