// The war's order of work at the two places where the lifecycle's rules meet it: the tutorial
// battle's opponent gets no side AI, and a result set in a tick's last step ends play in the very
// frame that ran that step.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ai/WarGlobalAIs.h"
#include "battle/hooks/CommandItemHooks.h"
#include "battle/hooks/IWarTutorialSteps.h"
#include "data/TroopType.h"
#include "support/BattleDriver.h"

namespace {

using data::TroopType;
using testsupport::BattleDriver;
using testsupport::BattleSetup;

class WarStepsTest : public ::testing::Test {
protected:
    // Gives the same answer for every tutorial step, and finishing a step changes nothing, so the
    // flag moves only when a test sets it.
    struct TutorialSteps final : battle::IWarTutorialSteps {
        bool IsTutorialFinished(battle::WarTutorialStep) const override { return finished; }
        void FinishTutorial(battle::WarTutorialStep) override {}
        bool finished = true;
    };

    void SetUp() override {
        if (!std::getenv("GAME_RESOURCES")) GTEST_SKIP() << "GAME_RESOURCES is not set";
        BattleDriver::LoadTables();
        battle::CommandItemHooks::InstallTutorialSteps(&steps);
    }
    void TearDown() override { battle::CommandItemHooks::InstallTutorialSteps(nullptr); }

    // A small battle with a side AI for the player. The opponent's AI is left to the setup's
    // default, so the tutorial flag decides whether it is given.
    static BattleSetup TwoAgainstOne() {
        BattleSetup setup;
        setup.playerArmy = {data::FormationWarData(TroopType::CMD_SWORDSMAN_1, 0, 0, 0),
                            data::FormationWarData(TroopType::CMD_GLADIATOR_1, 1, 0, 0)};
        setup.opponentArmy = {data::FormationWarData(TroopType::CMD_YATOU_1, 0, 0, 0)};
        setup.startIndex = 1249;
        setup.playerSideAI = true;
        return setup;
    }

    TutorialSteps steps;
};

TEST_F(WarStepsTest, OnlyAFinishedWarTutorialGivesTheOpponentASideAI) {
    for (bool finished : {false, true}) {
        // Must be set before the driver loads the battle, since the side AIs are already checked
        // right after Load.
        steps.finished = finished;
        BattleDriver driver(TwoAgainstOne());
        driver.Load();
        EXPECT_EQ(driver.SideAIs().HasGlobalAI(false), finished) << "tutorial finished: " << finished;
        EXPECT_TRUE(driver.SideAIs().HasGlobalAI(true)) << "the player's slot was asked for";
        driver.Clear();
        EXPECT_FALSE(driver.SideAIs().HasGlobalAI(false)) << "released with the battle";
        EXPECT_FALSE(driver.SideAIs().HasGlobalAI(true));
    }
}

TEST_F(WarStepsTest, AResultSetInATicksLastStepEndsPlayInTheFrameThatRanIt) {
    // The rule must hold for short frames as well as for long ones, so the same battle is paced
    // both ways.
    for (float frameTime : {1.0f / 60.0f, 0.23f}) {
        SCOPED_TRACE(frameTime);
        BattleSetup setup = TwoAgainstOne();
        setup.frameTime = frameTime;
        BattleDriver driver(setup);
        int32_t resultFrame = -1;
        int32_t resultTick = -1;
        driver.onTickDone = [&](int32_t tick) {
            // The test on resultFrame keeps the first tick that has a result; later ticks cannot
            // overwrite it and hide extra play.
            if (driver.HasResult() && resultFrame < 0) {
                resultFrame = driver.Frames();
                resultTick = tick;
            }
        };
        driver.Load();
        // Counted only to stop the loop if the battle never ends.
        int32_t framesPlayed = 0;
        while (driver.Frame()) ASSERT_LT(++framesPlayed, 100000);
        // Both markers start at -1, so without a result this fails before the frame comparison can
        // mislead.
        ASSERT_GT(resultTick, 0) << "the battle ended by a result";
        EXPECT_EQ(driver.Frames(), resultFrame) << "no further frame of play after the judging frame";
        EXPECT_EQ(driver.CompletedTick(), resultTick);
        driver.Clear();
    }
}

}  // namespace
