// A battle's replay is the battle: recorded from a computer-against-computer fight, written and
// read back, it plays to the same check value and state on every tick and the same result; a
// command moved by one tick is caught at that tick; a seek (headless from the start) and playing
// on with frames from there gives the ticks the recording holds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "battle/PlayerItemManager.h"
#include "battle/PlayerItem_Formation.h"
#include "battle/TickManager.h"
#include "battle/replay/ReplayFile.h"
#include "battle/replay/ReplayPeer.h"
#include "battle/replay/ReplayPlayback.h"
#include "battle/replay/ReplayRecorder.h"
#include "battle/war/WarHooks.h"
#include "battle/war/WarSteps.h"
#include "support/BattleDriver.h"

namespace {

using battle::ReplayPeer;
using battle::WarReplay;
using testsupport::BattleDriver;
using testsupport::BattleSetup;

class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("GAME_RESOURCES")) GTEST_SKIP() << "GAME_RESOURCES is not set";
        BattleDriver::LoadTables();
    }

    // Nine a side under two side AIs; the armies' level and the start decide its length.
    static BattleSetup Setup(int32_t level, int32_t startIndex) {
        BattleSetup setup;
        setup.playerArmy = BattleDriver::Army(9, level, 0, 0);
        setup.opponentArmy = BattleDriver::Army(9, level, 4, 3);
        setup.startIndex = startIndex;
        setup.engineSeed = 77;
        setup.playerSideAI = true;
        setup.headless = true;
        setup.recordDigests = false;
        return setup;
    }

    // No side AI: the player's first formations are sent against the enemy one at a time, the
    // rest stand, so the battle goes to the draw at the limit with a command now and then.
    static constexpr int32_t COMMANDED_TICKS[] = {20, 150, 300, 520};
    static BattleSetup CommandedSetup() {
        BattleSetup setup = Setup(8, 300);
        setup.playerSideAI = false;
        setup.opponentSideAI = false;
        return setup;
    }
    static void Commands(int32_t tick) {
        const auto& items = battle::PlayerItemManager::Instance().PlayerItemList();
        for (int32_t round = 0; round < 4; ++round) {
            if (tick != COMMANDED_TICKS[round]) continue;
            battle::PlayerItem_Formation* mine = items[round];
            const battle::PlayerItem_Formation* enemy = items[items.size - 1 - round];
            ASSERT_TRUE(mine->IsPlayer() && !enemy->IsPlayer());
            mine->ATK(enemy);
        }
    }
    // The first notification of `tick` given one tick later.
    static WarReplay Moved(const WarReplay& recorded, int32_t tick) {
        WarReplay moved = recorded;
        moved.ticks.clear();
        moved.notifications.clear();
        for (int32_t t = 1; t <= recorded.TickCount(); ++t) {
            const auto list = recorded.TickNotifications(t);
            std::vector<battle::Notification> notifications(list.begin(), list.end());
            if (t == tick) notifications.erase(notifications.begin());
            if (t == tick + 1) notifications.push_back(recorded.TickNotifications(tick).front());
            moved.AddTick(recorded.Tick(t).checkValue, recorded.Tick(t).stateDigest, notifications);
        }
        return moved;
    }

    // The battle to its end, `commands` given after each tick, and its replay.
    static WarReplay Record(const BattleSetup& setup, void (*commands)(int32_t tick) = nullptr) {
        BattleDriver driver(setup);
        if (commands != nullptr) driver.onTickDone = commands;
        driver.Load();
        while (driver.Tick()) {
        }
        WarReplay replay = battle::ReplayRecorder::Record(*driver.War(), {"test", 0, 0});
        driver.Clear();
        return replay;
    }

    // Through the file format, as a watched replay comes.
    static WarReplay ThroughFile(const WarReplay& replay) {
        return battle::ReplayFile::Decode(battle::ReplayFile::Encode(replay), "test.replay");
    }
};

TEST_F(ReplayTest, ARecordedBattleReplaysToTheSameChecksOnEveryTickAndTheSameResult) {
    const WarReplay recorded = Record(Setup(8, 437));
    ASSERT_NE(recorded.result, battle::WarResultType::NONE);
    ASSERT_GT(recorded.TickCount(), 30);
    ASSERT_GT(recorded.notifications.size(), 20u) << "both side AIs commanded";
    const WarReplay read = ThroughFile(recorded);
    EXPECT_EQ(battle::ReplayFile::Encode(read), battle::ReplayFile::Encode(recorded));

    const battle::ReplayVerdict verdict = battle::ReplayPlayback::Verify(read);
    EXPECT_TRUE(verdict.Verified()) << verdict.Describe();
    EXPECT_EQ(verdict.ticks, recorded.TickCount());
    EXPECT_EQ(verdict.result, recorded.result);
    EXPECT_EQ(verdict.changedTables, "");
    EXPECT_EQ(verdict.Describe(), "verified, " + std::to_string(recorded.TickCount()) + " ticks, result " +
                                      battle::WarResultTypeName(recorded.result));
}

TEST_F(ReplayTest, ACommandMovedByOneTickIsCaughtAtThatTick) {
    const WarReplay recorded = Record(CommandedSetup(), Commands);
    int32_t cases = 0;
    for (int32_t tick : COMMANDED_TICKS) {
        SCOPED_TRACE("the command of tick " + std::to_string(tick + 1));
        ASSERT_EQ(recorded.Tick(tick + 1).notificationCount, 1);
        const battle::ReplayVerdict verdict =
            battle::ReplayPlayback::Verify(ThroughFile(Moved(recorded, tick + 1)));
        ASSERT_FALSE(verdict.Verified());
        EXPECT_EQ(verdict.divergence->tick, tick + 1) << verdict.Describe();
        EXPECT_EQ(verdict.divergence->kind, ReplayPeer::DivergenceKind::STATE) << verdict.Describe();
        ++cases;
    }
    EXPECT_EQ(cases, 4);
}

TEST_F(ReplayTest, SeekingToTick500AndPlayingOnWithFramesGivesTheRecordedTicks) {
    const WarReplay recorded = ThroughFile(Record(CommandedSetup(), Commands));
    ASSERT_EQ(recorded.TickCount(), 1050);
    ASSERT_EQ(recorded.Tick(521).notificationCount, 1) << "a command after the seek";
    battle::WarSteps war(battle::WarHooks::NoSideAIs(), battle::WarHooks::SilentPresentation());
    ReplayPeer peer(recorded, war);
    battle::ReplayPlayback::LoadNow(war, recorded, peer, nullptr, 0.0f);
    battle::ReplayPlayback::RunTo(war, 500);
    ASSERT_EQ(war.CompletedTick(), 500);
    // Frames at 1/30 s from the seek on, as the window plays.
    for (int32_t frame = 0; frame < 100000; ++frame)
        if (war.PlayFrame(1.0f / 30.0f) == battle::WarSteps::FrameResult::HAS_RESULT) break;
    peer.Finish();
    EXPECT_FALSE(peer.FirstDivergence().has_value()) << peer.FirstDivergence()->Describe();
    ASSERT_EQ(war.CompletedTick(), recorded.TickCount());
    const auto& ticks = battle::TickManager::Instance();
    for (int32_t tick = 1; tick <= recorded.TickCount(); ++tick)
        ASSERT_EQ(ticks.GetTickValidateValue(tick), recorded.Tick(tick).checkValue) << "tick " << tick;
    peer.Detach();
    war.Clear();
}

}  // namespace
