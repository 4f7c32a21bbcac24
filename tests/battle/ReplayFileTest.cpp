// The replay file reads back exactly what was written, and refuses what a battle of this game
// did not write: a foreign file, a newer or unknown format, a truncated or damaged file, values
// no battle records, each with a message that names the file and the fault.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/GameStrings.h"
#include "battle/WarCommandCodec.h"
#include "battle/replay/ReplayArchive.h"
#include "battle/replay/ReplayFile.h"
#include "data/FormationManager.h"
#include "data/TroopType.h"
#include "platform/System.h"

namespace {

using battle::ReplayError;
using battle::ReplayFile;
using battle::WarReplay;

// The tests need the game's tables, so SetUp skips them when GAME_RESOURCES is not set. Small
// builds a valid replay that each test encodes as it is or spoils in one place, and Refusal turns
// a failed decode into text that can be searched.
class ReplayFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("GAME_RESOURCES")) GTEST_SKIP() << "GAME_RESOURCES is not set";
        data::FormationManager::Instance().LoadDatas();
    }

    // The values are picked so that a mix-up shows: 64-bit numbers whose bytes differ, a name
    // outside ASCII next to an empty one, a negative row, and check values at both ends of their
    // range, 0 and 999.
    static WarReplay Small() {
        WarReplay replay;
        replay.gameVersion = "0.9.1.1.1";
        replay.tableHashes = {{"DB/RS", 0x0123456789abcdefull}, {"DB/TI", 42}};
        replay.battleType = 1;
        replay.warTutorialFinished = false;
        replay.campaignLevel = 7;
        replay.startIndex = 999;
        replay.aiStreamState = 0xfedcba9876543210ull;
        replay.sides.push_back({0, true, true, "Ünïcode name", {}});
        replay.sides.push_back({1, false, false, "", {}});
        // After the type come the slot, the level index and the shape index. Level 8 is the
        // highest one accepted, as 9 is refused further down.
        replay.sides[0].army.emplace_back(data::TroopType::CMD_SWORDSMAN_1, 0, 8, 7);
        replay.sides[1].army.emplace_back(data::TroopType::CMD_ARCHER_1, 3, 0, 0);
        // Ticks are numbered from 1, so this is Tick(1). Its digest is the largest 32-bit value,
        // which would not survive a narrower or signed field.
        replay.AddTick(0, 0xffffffffu, {});
        const battle::Notification commands[] = {
            battle::WarCommandCodec::Encode(battle::MoveCommand{100, {-3, 40}}),
            battle::WarCommandCodec::Encode(battle::AttackCommand{0, 101}),
        };
        // Two commands in one tick, between two ticks without any, so both their order and the
        // tick they belong to have to survive.
        replay.AddTick(999, 17, commands);
        replay.AddTick(500, 0, {});
        replay.result = battle::WarResultType::OPPONENT_WIN;
        replay.playerSurvivors = 0;
        replay.opponentSurvivors = 1;
        return replay;
    }

    // Only ReplayError counts as a refusal; any other exception escapes and fails the test. Bytes
    // that decode normally give "(read)", which contains none of the expected messages.
    static std::string Refusal(const std::vector<uint8_t>& bytes) {
        try {
            ReplayFile::Decode(bytes, "my.replay");
        } catch (const ReplayError& e) {
            return e.what();
        }
        return "(read)";
    }
};

TEST_F(ReplayFileTest, WhatIsWrittenReadsBackFieldByField) {
    const WarReplay written = Small();
    const auto bytes = ReplayFile::Encode(written);
    const WarReplay read = ReplayFile::Decode(bytes, "my.replay");
    EXPECT_EQ(read.gameVersion, written.gameVersion);
    EXPECT_EQ(read.tableHashes, written.tableHashes);
    EXPECT_EQ(read.battleType, 1);
    EXPECT_FALSE(read.warTutorialFinished);
    EXPECT_EQ(read.campaignLevel, 7);
    EXPECT_EQ(read.startIndex, 999);
    EXPECT_EQ(read.aiStreamState, written.aiStreamState);
    ASSERT_EQ(read.sides.size(), 2u);
    EXPECT_EQ(read.sides[0].name, "Ünïcode name");
    EXPECT_TRUE(read.sides[0].isPlayer && read.sides[0].isControlled);
    EXPECT_FALSE(read.sides[1].isPlayer || read.sides[1].isControlled);
    ASSERT_EQ(read.sides[1].army.size(), 1u);
    EXPECT_EQ(read.sides[1].army[0].SlotIndex, 3);
    EXPECT_EQ(read.sides[0].army[0].InitFormIndex, 7);
    EXPECT_EQ(read.sides[0].army[0].ForLevelIndex, 8);
    ASSERT_EQ(read.TickCount(), 3);
    EXPECT_EQ(read.Tick(1).stateDigest, 0xffffffffu);
    EXPECT_EQ(read.Tick(2).checkValue, 999);
    ASSERT_EQ(read.TickNotifications(2).size(), 2u);
    EXPECT_EQ(battle::WarCommandCodec::Decode(read.TickNotifications(2)[0]),
              battle::WarCommand(battle::MoveCommand{100, {-3, 40}}));
    // The keys come back in their written order too, with the item id first.
    EXPECT_EQ(read.TickNotifications(2)[1].KeyAt(0), battle::GameStrings::ITEM_KEY_ITEM_ID);
    EXPECT_EQ(read.result, battle::WarResultType::OPPONENT_WIN);
    EXPECT_EQ(read.opponentSurvivors, 1);
    // Encoding what was read has to give the same bytes, so a field that was read wrongly but is
    // not compared above still shows here.
    EXPECT_EQ(ReplayFile::Encode(read), bytes);
}

TEST_F(ReplayFileTest, AForeignNewerTruncatedOrDamagedFileIsRefusedWithItsReason) {
    const auto good = ReplayFile::Encode(Small());
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    // Changes a single byte in a copy of the good file. The format number starts at offset 4, and
    // offset 30 lies behind the 14-byte header, in the body, where the ^ 0x10 below flips one bit.
    auto with = [&](size_t at, uint8_t value) {
        auto bytes = good;
        bytes[at] = value;
        return bytes;
    };
    // With 18 bytes this is longer than the header, so it has to be refused for its content and
    // not for its length.
    const std::string png = "\x89PNG\r\n\x1a\n0000000000";
    const Case cases[] = {
        {"a picture", std::vector<uint8_t>(png.begin(), png.end()), "not a replay file"},
        {"empty", {}, "truncated: 0 bytes"},
        {"the header cut", std::vector<uint8_t>(good.begin(), good.begin() + 9), "shorter than the 14-byte"},
        {"the body cut", std::vector<uint8_t>(good.begin(), good.end() - 5), "truncated: the replay holds"},
        {"a newer format", with(4, 2), "replay format 2 is newer than this game reads (up to 1)"},
        {"format 0", with(4, 0), "replay format 0 is unknown"},
        {"a flipped body byte", with(30, static_cast<uint8_t>(good[30] ^ 0x10)), "damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string message = Refusal(c.bytes);
        EXPECT_NE(message.find("my.replay: "), std::string::npos) << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
    // A whole replay with one byte too many is refused as well, so a file has to end exactly where
    // its replay does.
    auto longer = good;
    longer.push_back(0);
    EXPECT_NE(Refusal(longer).find("1 bytes follow the end"), std::string::npos) << Refusal(longer);
}

TEST_F(ReplayFileTest, ValuesNoBattleRecordsAreRefusedEvenUnderAGoodChecksum) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything; each one
        // spoils a single aspect of the replay it is given.
        void (*spoil)(WarReplay&);
        const char* message;
    };
    const Case cases[] = {
        {"a check value above 999", [](WarReplay& r) { r.ticks[0].checkValue = 1000; }, "check value"},
        {"one side twice", [](WarReplay& r) { r.sides[1].isPlayer = true; }, "same half of the field"},
        {"two sides with one id", [](WarReplay& r) { r.sides[1].playerId = 0; }, "names both sides"},
        {"a level past 8", [](WarReplay& r) { r.sides[0].army[0].ForLevelIndex = 9; }, "ForLevelIndex"},
        {"a third side", [](WarReplay& r) { r.sides.push_back(r.sides[1]); }, "sides"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WarReplay replay = Small();
        c.spoil(replay);
        // Encode writes the spoilt value as it is, under a checksum that matches, so only the
        // value checks in Decode can refuse it.
        const std::string message = Refusal(ReplayFile::Encode(replay));
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

TEST_F(ReplayFileTest, AWrittenFileReadsBackAndAMissingOneIsRefused) {
    const auto folder = std::filesystem::path(::testing::TempDir()) / "replay-file-test";
    // Removes what an earlier run may have left. Write is then given a folder that does not exist
    // and has to create it.
    std::filesystem::remove_all(folder);
    const auto file = folder / "one.replay";
    ASSERT_TRUE(ReplayFile::Write(file, Small()).IsOk());
    // Comparing the encoded bytes compares the two replays as a whole.
    EXPECT_EQ(ReplayFile::Encode(ReplayFile::Read(file)), ReplayFile::Encode(Small()));
    EXPECT_THROW(ReplayFile::Read(folder / "none.replay"), ReplayError);
    std::filesystem::remove_all(folder);
}

TEST_F(ReplayFileTest, TheArchiveKeepsTheNewestTwentyAndDropsTheOldest) {
    const auto folder = std::filesystem::path(::testing::TempDir()) / "replay-archive-test";
    std::filesystem::remove_all(folder);
    // The data folder is a setting of the whole process, so the archive is pointed at a folder of
    // its own for this test.
    platform::System::SetDataFolder(folder);
    std::vector<std::filesystem::path> written;
    // Writes two replays more than are kept, each marked by its startIndex. The two with 0 and 1
    // have to go, and the newest carries KEPT + 1.
    for (int32_t i = 0; i < battle::ReplayArchive::KEPT + 2; ++i) {
        WarReplay replay = Small();
        replay.startIndex = i;
        std::filesystem::path file;
        ASSERT_TRUE(battle::ReplayArchive::Keep(replay, &file).IsOk());
        written.push_back(file);
    }
    const auto kept = battle::ReplayArchive::List();
    // Set back only after List has read the folder, and before the ASSERT below, which would leave
    // the test on failure.
    platform::System::SetDataFolder(std::nullopt);
    ASSERT_EQ(kept.size(), static_cast<size_t>(battle::ReplayArchive::KEPT));
    // The list runs from the oldest kept replay to the newest, so back() is the last one written.
    EXPECT_EQ(kept, std::vector<std::filesystem::path>(written.begin() + 2, written.end()));
    EXPECT_EQ(ReplayFile::Read(kept.back()).startIndex, battle::ReplayArchive::KEPT + 1);
    std::filesystem::remove_all(folder);
}

}  // namespace
