// The golden replays under tests/replays (the autoplay session's tutorial, normal and campaign
// battles, and a batch battle fought to the draw at the limit) play to their recorded check value
// and state on every tick and to their result. A change of the rules or tables that changes them
// is re-recorded on purpose with `./game golden`, the reason in the commit message.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ai/BattleTables.h"
#include "battle/replay/ReplayFile.h"
#include "battle/replay/ReplayPlayback.h"

namespace {

TEST(GoldenReplayTest, EveryGoldenReplayVerifiesTickByTick) {
    if (!std::getenv("GAME_RESOURCES")) GTEST_SKIP() << "GAME_RESOURCES is not set";
    ai::BattleTables::Load();
    struct Case {
        const char* file;
        int32_t battleType;
        bool warTutorialFinished;
    };
    const Case cases[] = {
        {"tutorial.replay", 0, false},
        {"normal.replay", 0, true},
        {"campaign.replay", 1, true},
        {"long-draw.replay", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const battle::WarReplay replay =
            battle::ReplayFile::Read(std::filesystem::path(GOLDEN_REPLAYS_DIR) / c.file);
        EXPECT_EQ(replay.battleType, c.battleType);
        EXPECT_EQ(replay.warTutorialFinished, c.warTutorialFinished);
        const battle::ReplayVerdict verdict = battle::ReplayPlayback::Verify(replay);
        EXPECT_TRUE(verdict.Verified()) << verdict.Describe() << "; tables changed since recording: "
                                        << (verdict.changedTables.empty() ? "none" : verdict.changedTables)
                                        << " (re-record on purpose with ./game golden)";
        EXPECT_EQ(verdict.ticks, replay.TickCount());
        EXPECT_EQ(verdict.result, replay.result);
    }
    const battle::WarReplay draw =
        battle::ReplayFile::Read(std::filesystem::path(GOLDEN_REPLAYS_DIR) / "long-draw.replay");
    EXPECT_EQ(draw.result, battle::WarResultType::DRAW);
    EXPECT_EQ(draw.TickCount(), 1050);
}

}  // namespace
