// The battle is a function of its start index, its armies and its commands: whatever the frame
// pacing, with or without the presentation drawing it, paused or sped up by the player, and
// however often it is replayed, every tick draws the same check value and leaves every unit in
// the same state; and the game's war lifecycle plays the very battle the test driver plays.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ai/WarGlobalAIs.h"
#include "battle/FormationManager.h"
#include "battle/PlayerManager.h"
#include "battle/TickManager.h"
#include "battle/WarResultType.h"
#include "battle/hooks/IWarCameraCtrl.h"
#include "battle/replay/ReplayPeer.h"
#include "battle/replay/WarReplay.h"
#include "battle/war/WarHooks.h"
#include "battle/war/WarManager.h"
#include "battle/war/WarSteps.h"
#include "core/FSMState.h"
#include "core/MyRandom.h"
#include "platform/EngineRandom.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/SceneManager.h"
#include "presentation/PresentationHooks.h"
#include "presentation/UnitTexAnimManager.h"
#include "presentation/WarParticleManager.h"
#include "presentation/WarPresentation.h"
#include "presentation/WarSceneBuilder.h"
#include "support/BattleDriver.h"
#include "support/PresentationTables.h"
#include "support/StandInWarRecords.h"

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

// The game's war lifecycle on a null engine at 1/30 s frames: the sides come from a stand-in of
// the records with the determinism battle's armies (the start index is the lifecycle's own draw),
// and the player's pause and speed buttons are pressed by `buttons` before each rendered frame.
class WarLifecycleDeterminismTest : public BattleDeterminismTest {
protected:
    static constexpr uint64_t ENGINE_SEED = 20261223;

    void SetUp() override {
        BattleDeterminismTest::SetUp();
        if (IsSkipped()) return;
        const BattleSetup setup = Setup(1.0f / 30.0f);
        records.playerArmy = setup.playerArmy;
        records.opponentArmy = setup.opponentArmy;
        battle::WarHooks::InstallRecords(&records);
        battle::WarHooks::InstallSideAIs(&sideAIs);
        battle::WarHooks::InstallPresentation(&presentation::WarPresentation::Instance());
        battle::WarManager::SetPlayerSideAI(true);
    }
    void TearDown() override {
        battle::WarManager::SetPlayerSideAI(false);
        battle::WarHooks::InstallPresentation(nullptr);
        battle::WarHooks::InstallSideAIs(nullptr);
        battle::WarHooks::InstallRecords(nullptr);
        BattleDeterminismTest::TearDown();
    }

    BattleOutcome Play(const std::function<void(battle::WarManager&, int32_t frame)>& buttons) {
        platform::EngineConfig config;
        config.backend = platform::BackendChoice::Null;
        config.fixedStep = 1.0f / 30.0f;
        platform::Engine engine(config);
        presentation::WarSceneBuilder::Register(engine.Scene());
        platform::EngineRandom::SeedAll(ENGINE_SEED);
        battle::WarManager::OpenWarScene(battle::WarManager::WAR_BATTLE_TYPE_NORMAL);
        BattleOutcome outcome;
        using core::FSMState;
        for (int32_t frame = 0; frame < 100000; ++frame) {
            battle::WarManager* war = battle::WarManager::Instance();
            if (war != nullptr && war->State() == FSMState::WAR_GOING_TO_END) break;
            if (war != nullptr && war->Steps() != nullptr && !war->Steps()->onTickDone)
                war->Steps()->onTickDone = [&outcome](int32_t) {
                    outcome.digests.push_back(BattleDriver::StateDigest());
                };
            if (war != nullptr && war->IsPlaying()) buttons(*war, frame);
            engine.RunFrame();
        }
        battle::WarManager* war = battle::WarManager::Instance();
        EXPECT_NE(war, nullptr);
        if (war == nullptr) return outcome;
        renderedPlayFrames = war->PlayFrames();
        const auto& ticks = battle::TickManager::Instance();
        for (int32_t tick = 1; tick <= war->Steps()->CompletedTick(); ++tick)
            outcome.checkValues.push_back(ticks.GetTickValidateValue(tick).value_or(-1));
        outcome.warResultType = war->WarResult();
        outcome.playerWarResult = war->PlayerWarResult();
        outcome.endTick = war->Steps()->CompletedTick();
        outcome.playerSurvivors = battle::FormationManager::Instance().PlayerActivedFormationCount();
        outcome.opponentSurvivors = battle::FormationManager::Instance().OpponentActivedFormationCount();
        return outcome;
    }

    testsupport::StandInWarRecords records;
    ai::WarGlobalAIs sideAIs;
    // Rendered frames of play in the last Play, paused ones not counted.
    int32_t renderedPlayFrames = 0;
};

TEST_F(WarLifecycleDeterminismTest, PausedOrSpedUpTheGamesBattleIsTheDriversBattle) {
    const BattleOutcome plain = Play([](battle::WarManager&, int32_t) {});
    ASSERT_NE(plain.warResultType, battle::WarResultType::NONE);
    ASSERT_GE(records.startIndex, 0);
    BattleSetup driven = Setup(1.0f / 30.0f, records.startIndex);
    driven.engineSeed = ENGINE_SEED;
    ExpectSameBattle(plain, Fight(driven), "the war lifecycle against the test driver");

    const int32_t plainFrames = renderedPlayFrames;
    ExpectSameBattle(Play([](battle::WarManager& war, int32_t) { war.SetWarTimeScale(4); }), plain, "at x4");
    EXPECT_LT(renderedPlayFrames * 3, plainFrames) << "x4 plays the battle in a quarter of the frames";
    // Paused for 7 frames in every 19, at times in the middle of a tick's five steps.
    ExpectSameBattle(Play([](battle::WarManager& war, int32_t frame) { war.SetWarPaused(frame % 19 < 7); }),
                     plain, "with pauses");
    ExpectSameBattle(Play([](battle::WarManager& war, int32_t frame) {
                         const int32_t phase = (frame / 37) % 4;
                         war.SetWarPaused(phase == 3);
                         war.SetWarTimeScale(battle::WarManager::WAR_TIME_SCALES[phase % 3]);
                     }),
                     plain, "x1, x2, x4 and paused in turn");
}

// The game keeps every battle it plays; watched again through the war lifecycle (no side AI, the
// recorded commands fed as a lockstep peer's), it comes to the same end with every tick checked,
// and a seek back re-simulates and plays on to that end again.
TEST_F(WarLifecycleDeterminismTest, ABattlePlayedIsKeptAndWatchedAgainToTheSameEnd) {
    platform::EngineConfig config;
    config.backend = platform::BackendChoice::Null;
    config.fixedStep = 1.0f / 30.0f;
    platform::Engine engine(config);
    presentation::WarSceneBuilder::Register(engine.Scene());
    platform::EngineRandom::SeedAll(ENGINE_SEED);
    battle::WarManager::OpenWarScene(battle::WarManager::WAR_BATTLE_TYPE_NORMAL);
    auto runUntil = [&](const std::function<bool(battle::WarManager&)>& reached) {
        for (int32_t frame = 0; frame < 100000; ++frame) {
            battle::WarManager* war = battle::WarManager::Instance();
            if (war != nullptr && reached(*war)) return war;
            engine.RunFrame();
        }
        return static_cast<battle::WarManager*>(nullptr);
    };
    battle::WarManager* played =
        runUntil([](battle::WarManager& war) { return war.State() == core::FSMState::WAR_GOING_TO_END; });
    ASSERT_NE(played, nullptr);
    const auto kept = battle::WarManager::LastReplay();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->TickCount(), played->Steps()->CompletedTick());
    EXPECT_EQ(kept->result, played->WarResult());
    EXPECT_EQ(kept->startIndex, records.startIndex);
    EXPECT_EQ(kept->gameVersion, "test");
    ASSERT_TRUE(std::filesystem::exists(battle::WarManager::LastReplayFile()));

    battle::WarManager::WatchReplay(kept);
    auto atEnd = [](battle::WarManager& war) { return war.IsReplay() && war.IsReplayAtEnd(); };
    battle::WarManager* watching = runUntil(atEnd);
    ASSERT_NE(watching, nullptr);
    ASSERT_NE(watching->ReplayPeerOf(), nullptr);
    EXPECT_FALSE(watching->ReplayPeerOf()->FirstDivergence())
        << watching->ReplayPeerOf()->FirstDivergence()->Describe();
    EXPECT_EQ(watching->Steps()->CompletedTick(), kept->TickCount());
    EXPECT_EQ(watching->WarResult(), kept->result);
    EXPECT_EQ(battle::WarManager::LastReplay(), kept) << "a watched replay is not kept again";

    // The viewer has zoomed in on a corner; the seek keeps their view.
    ASSERT_NE(watching->warCameraCtrl, nullptr);
    watching->warCameraCtrl->Zoom(-10.0f);
    watching->warCameraCtrl->FocusOnTargetPos({-6.0f, 4.0f, 0.0f});
    const battle::IWarCameraCtrl::View view = watching->warCameraCtrl->CurrentView();
    ASSERT_NE(view.focus.x, 0.0f);
    watching->SeekReplay(kept->TickCount() / 2);
    EXPECT_EQ(watching->Steps()->CompletedTick(), kept->TickCount() / 2);
    EXPECT_EQ(watching->warCameraCtrl->CurrentView().focus, view.focus);
    EXPECT_EQ(watching->warCameraCtrl->CurrentView().orthographicSize, view.orthographicSize);
    EXPECT_FALSE(watching->IsReplayAtEnd());
    watching->SetWarTimeScale(8);
    ASSERT_EQ(runUntil(atEnd), watching);
    EXPECT_FALSE(watching->ReplayPeerOf()->FirstDivergence());
    EXPECT_EQ(watching->Steps()->CompletedTick(), kept->TickCount());
    watching->QuitWar();
    EXPECT_EQ(watching->State(), core::FSMState::WAR_END);
}

}  // namespace
