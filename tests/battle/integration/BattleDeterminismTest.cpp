// The battle is a function of its start index, its armies and its commands: whatever the frame
// pacing, with or without the presentation drawing it, and however often it is replayed, every
// tick draws the same check value and leaves every unit in the same state.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "battle/WarResultType.h"
#include "core/MyRandom.h"
#include "presentation/PresentationHooks.h"
#include "presentation/UnitTexAnimManager.h"
#include "presentation/WarParticleManager.h"
#include "support/BattleDriver.h"
#include "support/PresentationTables.h"

namespace {

using testsupport::BattleDriver;
using testsupport::BattleOutcome;
using testsupport::BattleSetup;

class BattleDeterminismTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("GAME_RESOURCES")) GTEST_SKIP() << "GAME_RESOURCES is not set";
        BattleDriver::LoadTables();
    }
    void TearDown() override { presentation::PresentationHooks::Uninstall(); }

    // Nine a side of mixed kinds and levels, both sides under a side AI so that commands flow
    // through the notification queue on both sides.
    static BattleSetup Setup(float frameTime, int32_t startIndex = 437) {
        BattleSetup setup;
        setup.playerArmy = BattleDriver::Army(9, 8, 0, 0);
        setup.opponentArmy = BattleDriver::Army(9, 8, 4, 3);
        for (size_t i = 0; i < setup.opponentArmy.size(); ++i)
            setup.opponentArmy[i].ForLevelIndex = static_cast<int32_t>(i % 9);
        setup.startIndex = startIndex;
        setup.frameTime = frameTime;
        setup.engineSeed = 20261223;
        setup.playerSideAI = true;
        return setup;
    }
    static BattleSetup Headless() {
        BattleSetup setup = Setup(0.2f);
        setup.headless = true;
        return setup;
    }

    static BattleOutcome Fight(const BattleSetup& setup) { return BattleDriver(setup).Run(); }

    static void ExpectSameBattle(const BattleOutcome& actual, const BattleOutcome& expected,
                                 const char* what) {
        SCOPED_TRACE(what);
        ASSERT_EQ(actual.checkValues.size(), expected.checkValues.size());
        for (size_t i = 0; i < expected.checkValues.size(); ++i) {
            ASSERT_EQ(actual.checkValues[i], expected.checkValues[i]) << "check value of tick " << i + 1;
            ASSERT_EQ(actual.digests[i], expected.digests[i]) << "unit state after tick " << i + 1;
        }
        EXPECT_EQ(actual, expected);
    }
};

TEST_F(BattleDeterminismTest, EveryFramePacingAndEveryReplayPlaysTheSameBattle) {
    const BattleOutcome reference = Fight(Setup(1.0f / 30.0f));
    ASSERT_NE(reference.warResultType, battle::WarResultType::NONE);
    ASSERT_EQ(static_cast<int32_t>(reference.checkValues.size()), reference.endTick);
    ASSERT_EQ(reference.digests.size(), reference.checkValues.size());
    ASSERT_GT(reference.endTick, 30) << "a nine-a-side battle lasts more than a few ticks";

    ExpectSameBattle(Fight(Setup(1.0f / 60.0f)), reference, "1/60 s frames");
    ExpectSameBattle(Fight(Setup(0.23f)), reference, "0.23 s frames, slower than the tick");
    ExpectSameBattle(Fight(Headless()), reference, "ticks without frames");
    ExpectSameBattle(Fight(Setup(1.0f / 30.0f)), reference, "the same pacing again");
}

TEST_F(BattleDeterminismTest, TheDrawnPresentationNeverChangesTheBattle) {
    const BattleOutcome silent = Fight(Setup(1.0f / 60.0f));
    testsupport::LoadPresentationTables();
    presentation::PresentationHooks::Install();
    for (float frameTime : {1.0f / 60.0f, 0.23f}) {
        int64_t unitsDrawn = 0;
        int64_t effectsDrawn = 0;
        BattleSetup setup = Setup(frameTime);
        setup.playEnding = true;
        BattleDriver driver(setup);
        driver.onFrameDone = [&] {
            for (const auto* record : presentation::UnitTexAnimManager::Instance().UnitTexAnimList())
                unitsDrawn += record->Meshes().FilledMeshCount();
            using Layer = presentation::WarParticleManager::Layer;
            for (Layer layer : {Layer::FLOOR, Layer::MID, Layer::CEILING})
                effectsDrawn += presentation::WarParticleManager::Instance().LayerParticles(layer).size;
        };
        const int32_t presentationIndex = core::MyRandom::PresentationIndex();
        ExpectSameBattle(driver.Run(), silent, frameTime < 0.1f ? "drawn at 1/60 s" : "drawn at 0.23 s");
        // It really drew: unit meshes, effects, and idle pauses from the presentation cursor.
        EXPECT_GT(unitsDrawn, 100);
        EXPECT_GT(effectsDrawn, 100);
        EXPECT_NE(core::MyRandom::PresentationIndex(), presentationIndex);
    }
}

TEST_F(BattleDeterminismTest, AnotherStartIndexOrAnotherDecisionSeedIsAnotherBattle) {
    // The comparisons above could not fail if the recorded values ignored the battle.
    const BattleOutcome reference = Fight(Headless());
    BattleSetup otherStart = Headless();
    otherStart.startIndex = 438;
    EXPECT_NE(Fight(otherStart).digests, reference.digests);
    BattleSetup otherSeed = Headless();
    otherSeed.engineSeed = 7;
    EXPECT_NE(Fight(otherSeed).digests, reference.digests);
}

}  // namespace
