/*
 * Checks when a war ends and who has won it, judged from the number of formations on either side
 * and the current tick. SetCounts fills the shared FormationManager, JudgeWar reads it and writes
 * the outcome into a WarResult, and UpdateWarProgress separately keeps the elapsed share of the
 * time limit. The outcome is held twice, once for the war and once as the local player sees it.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "battle/FormationManager.h"
#include "battle/WarJudge.h"
#include "battle/WarResult.h"

namespace battle {
namespace {

// The judge only counts the side lists; placeholders stand in for fielded formations.
void SetCounts(int32_t player, int32_t opponent) {
    // The manager is shared, so it is emptied first: a call replaces the counts and does not add
    // to them.
    auto& formations = FormationManager::Instance();
    formations.Reset();
    for (int32_t i = 0; i < player; ++i) formations.campRefsFormationsDict[true].Add(nullptr);
    for (int32_t i = 0; i < opponent; ++i) formations.campRefsFormationsDict[false].Add(nullptr);
}

class WarJudgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The judge was already built when SetUp runs, with no players and no formations. It sees
        // these because it reads them when it judges.
        players.CreateNewPlayer(PlayerManager::MyId, true, true);
        players.CreateNewPlayer(1, false, false);
        SetCounts(3, 2);
    }
    // The shared manager outlives the test, and null entries left in it would reach the next one.
    void TearDown() override { FormationManager::Instance().Reset(); }
    const FormationManager& counts = FormationManager::Instance();
    PlayerManager players;
    WarResult result;
    // Declared last because members are built in order and the judge takes the three above it.
    WarJudge judge{WarJudge::DEFAULT_WAR_LIMIT_SECS, counts, players, result};
};

TEST_F(WarJudgeTest, ProgressIsTheShareOfTheTimeLimitClampedToOne) {
    EXPECT_EQ(judge.EndTick(), 1050);
    EXPECT_EQ(judge.WarProgress(), 0.0f);
    const struct {
        // The ticks jump back and forth on purpose: progress follows the given tick, 525 / 1050 =
        // 0.5, and falls back to 0 afterwards.
        int32_t tick;
        float progress;
    } cases[] = {{525, 0.5f}, {0, 0.0f}, {-5, 0.0f}, {1050, 1.0f}, {2000, 1.0f}, {105, 0.1f}};
    for (const auto& c : cases) {
        judge.UpdateWarProgress(c.tick);
        EXPECT_FLOAT_EQ(judge.WarProgress(), c.progress) << "tick " << c.tick;
    }
    EXPECT_THROW(WarJudge(0, counts, players, result), std::invalid_argument);
}

TEST_F(WarJudgeTest, TimeLimitEndsAStandingWarAsADrawAtTick1050) {
    // The last tick before the limit: 1049 / 1050 is still below 1.
    judge.UpdateWarProgress(1049);
    EXPECT_FALSE(judge.JudgeWar(1049));
    EXPECT_FALSE(result.CheckIfHasWarResult());
    EXPECT_LT(judge.WarProgress(), 1.0f);

    // Strength plays no part: one formation against three is still a draw.
    SetCounts(1, 3);
    // No UpdateWarProgress comes before this, so JudgeWar itself sets the progress to 1 at the
    // limit.
    EXPECT_TRUE(judge.JudgeWar(1050));
    EXPECT_EQ(judge.WarProgress(), 1.0f);
    EXPECT_EQ(result.warResultType, WarResultType::DRAW);
    EXPECT_EQ(result.PlayerWarResult(), PlayerWarResultType::DRAW);
}

TEST_F(WarJudgeTest, ASideWithoutFormationsDecidesTheWarFromEitherSeat) {
    // With myInfosIsPlayer false the local player sits on the opponent's side, so OPPONENT_WIN
    // counts as a WIN.
    const struct {
        int32_t player, opponent;
        bool myInfosIsPlayer;
        WarResultType war;
        PlayerWarResultType mine;
    } cases[] = {
        {0, 2, true, WarResultType::OPPONENT_WIN, PlayerWarResultType::LOSE},
        {3, 0, true, WarResultType::PLAYER_WIN, PlayerWarResultType::WIN},
        {0, 0, true, WarResultType::DRAW, PlayerWarResultType::DRAW},
        {0, 2, false, WarResultType::OPPONENT_WIN, PlayerWarResultType::WIN},
        {3, 0, false, WarResultType::PLAYER_WIN, PlayerWarResultType::LOSE},
    };
    for (const auto& c : cases) {
        // Only the local player is created here, which is enough to turn the war's outcome into
        // that player's own.
        PlayerManager seats;
        seats.CreateNewPlayer(PlayerManager::MyId, c.myInfosIsPlayer, true);
        SetCounts(c.player, c.opponent);
        WarResult outcome;
        WarJudge early(WarJudge::DEFAULT_WAR_LIMIT_SECS, counts, seats, outcome);
        // Decided long before the limit, and the progress is left as it was.
        EXPECT_TRUE(early.JudgeWar(10));
        EXPECT_EQ(early.WarProgress(), 0.0f);
        EXPECT_EQ(outcome.warResultType, c.war) << c.player << " v " << c.opponent;
        EXPECT_EQ(outcome.playerWarResult, c.mine) << c.player << " v " << c.opponent;
    }
}

}  // namespace
}  // namespace battle
