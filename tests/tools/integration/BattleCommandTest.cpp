// The batch battles: armies read from the command line's notation (and refused with the entry
// named), intervals that hold the share, and a batch spread over processes that comes out
// battle for battle as the same batch in one process, its replays verifying.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "ai/BattleTables.h"
#include "battle/replay/ReplayFile.h"
#include "battle/replay/ReplayPlayback.h"
#include "tools/TempDir.h"
#include "tools/battle/ArmyNotation.h"
#include "tools/battle/BattleCommand.h"
#include "tools/battle/BattleSummary.h"

namespace {

class BattleCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip returns from SetUp at once, so the tables are not loaded, and GoogleTest leaves
        // out the test body as well.
        if (!std::getenv("GAME_RESOURCES")) GTEST_SKIP() << "GAME_RESOURCES is not set";
        ai::BattleTables::Load();
    }

    // Seed, count and armies are fixed, so two batches differ only in the number of jobs and in
    // whether replays are recorded, and their results can be compared directly.
    nlohmann::json Batch(int32_t jobs, const std::string& record = {}) {
        tools::BattleOptions options;
        options.count = 6;
        options.seed = 40;
        options.jobs = jobs;
        options.playerArmy = "2*SWORD:3,LONG_BOW:3:1";
        options.opponentArmy = "CMD_DWARF_1:3,3*ARMOR_PIKE";
        options.recordDir = record;
        // The job count is part of the name, so jobs1.json and jobs3.json can stand side by side
        // in one test's folder.
        options.jsonPath = (folder.Path() / ("jobs" + std::to_string(jobs) + ".json")).string();
        EXPECT_EQ(tools::RunBattles(options), 0);
        std::ifstream in(options.jsonPath);
        return nlohmann::json::parse(in);
    }

    // ctest runs this suite's tests side by side, so each needs a folder of its own.
    tools::testing::TempDir folder;
};

TEST_F(BattleCommandTest, ArmiesAreReadFromTheirNotationAndBadEntriesAreNamed) {
    // The notation is count*TYPE:level:form. 2*SWORD:3 becomes two entries of level 3 in slots 0
    // and 1, the archer follows with level 8 and form 5, and ARMOR_PIKE, which gives no level,
    // takes the default 6. That makes four.
    const auto army = tools::ArmyNotation::Parse("2*SWORD:3,CMD_ARCHER_1:8:5,ARMOR_PIKE", 6);
    ASSERT_EQ(army.size(), 4u);
    EXPECT_EQ(army[0].ForLevelIndex, 3);
    EXPECT_EQ(army[1].SlotIndex, 1);
    EXPECT_EQ(army[2].InitFormIndex, 5);
    EXPECT_EQ(army[3].ForLevelIndex, 6);
    EXPECT_EQ(tools::ArmyNotation::Parse(tools::ArmyNotation::Describe(army), 0).size(), 4u);
    // The description is read back with a default level of 0 instead of 6 and must still describe
    // the same army.
    EXPECT_EQ(
        tools::ArmyNotation::Describe(tools::ArmyNotation::Parse(tools::ArmyNotation::Describe(army), 0)),
        tools::ArmyNotation::Describe(army));
    // Level 8 and form 5 are read above, while level 9 and form 8 are refused here. The others are
    // an unknown type, a count of zero, a part too many and no entry at all.
    for (const char* bad : {"SWORD:9", "NOBODY", "SWORD:1:8", "0*SWORD", "SWORD:1:2:3", ""}) {
        SCOPED_TRACE(bad);
        try {
            tools::ArmyNotation::Parse(bad, 0);
            ADD_FAILURE() << "read";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("\"") + bad + "\""), std::string::npos)
                << e.what();
        }
    }
}

TEST_F(BattleCommandTest, TheIntervalHoldsTheShareAndNarrowsWithMoreBattles) {
    const tools::BattleRate few = tools::BattleRate::Of(5, 10);
    const tools::BattleRate many = tools::BattleRate::Of(500, 1000);
    EXPECT_DOUBLE_EQ(few.share, 0.5);
    EXPECT_LT(few.low, 0.5);
    EXPECT_GT(few.high, 0.5);
    // At a share of one half, the standard error over 1000 battles is sqrt(0.25 / 1000), about
    // 0.0158. Times 1.96 that is 0.031 to either side.
    EXPECT_NEAR(many.low, 0.469, 0.001);
    EXPECT_NEAR(many.high, 0.531, 0.001);
    // No wins in 20 battles does not prove a share of zero, so the upper end must stay well above
    // it while the lower end stops at exactly 0.
    EXPECT_EQ(tools::BattleRate::Of(0, 20).low, 0.0);
    EXPECT_GT(tools::BattleRate::Of(0, 20).high, 0.1);
}

TEST_F(BattleCommandTest, ABatchOverProcessesIsTheSameBatchAndItsReplaysVerify) {
    const nlohmann::json alone = Batch(1);
    const nlohmann::json spread = Batch(3, (folder.Path() / "replays").string());
    // The whole list is compared, order included, so results from three processes must be put back
    // in battle order.
    EXPECT_EQ(spread["perBattle"], alone["perBattle"]);
    EXPECT_EQ(alone["battles"], 6);
    int32_t results = 0;
    for (const char* result : {"PLAYER_WIN", "OPPONENT_WIN", "DRAW"})
        results += alone["rates"][result]["count"].get<int32_t>();
    // The three counts must add up to the six battles, so none is lost or counted under two
    // results.
    EXPECT_EQ(results, 6);
    int32_t verified = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path() / "replays")) {
        const battle::ReplayVerdict verdict =
            battle::ReplayPlayback::Verify(battle::ReplayFile::Read(entry.path()));
        EXPECT_TRUE(verdict.Verified()) << entry.path() << ": " << verdict.Describe();
        ++verified;
    }
    // An empty replay folder would pass the loop without a single check; the count rules that out.
    EXPECT_EQ(verified, 6);
}

}  // namespace
