/*
 * Checks the bullet table on its whole way: a JSON row becomes a BulletData, WriteRecords turns
 * records into bytes, and LoadDatas reads bytes back into the table that lookups use. The expected
 * bytes are built by hand with RecordBytes and File, not with the writer, so a mistake shared by
 * writer and loader would still show. Bad input is made by spoiling one thing in a valid row or
 * file, and the error text must say where the trouble is. The manager is a singleton, so each test
 * leaves an empty table behind.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/BulletsManager.h"
#include "core/DataError.h"
#include "platform/Resources.h"
#include "support/ErrorsAndBytes.h"

namespace battle {
namespace {

using testsupport::DataErrorOf;

using data::BulletAttackType;
using data::BulletType;
using data::WarParticleType;
using json = nlohmann::json;

// A valid row for the tests to spoil. One scale is given as text and the other as a number, since
// both forms must be accepted.
json ArrowRow() {
    return {{"type", "NORMAL_SINGLE_ARROW_T_BOW"},
            {"attack", "SINGLE_GRID"},
            {"hSpeed", 2},
            {"flyEffect", "BULLET_ARROW_T_BOW"},
            {"hitEffect", "BULLET_BOOM_ROCK"},
            {"hitEffectLive", 0.5},
            {"flyEffectScaleX", "1.25"},
            {"flyEffectScaleY", 2}};
}

// The file name and row label serve as the origin that error messages must quote.
data::SourceRecord Row(json values) {
    return data::SourceRecord(std::move(values), "Bullets.json", "row 4");
}

// Writes the lowest byte first whatever the byte order of the host: 0.5f has the bits 0x3F000000
// and becomes 00 00 00 3F.
void PutFloat(std::vector<uint8_t>& bytes, float value) {
    const auto bits = std::bit_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(bits >> shift));
}

// One 17-byte record as the file lays it out.
std::vector<uint8_t> RecordBytes(uint8_t type, uint8_t attack, uint8_t speed, uint8_t fly, uint8_t hit,
                                 float live = 0.5f, float scaleX = 1.0f, float scaleY = 1.0f) {
    // Five single bytes and three floats of four bytes make the 17.
    std::vector<uint8_t> bytes = {type, attack, speed, fly, hit};
    PutFloat(bytes, live);
    PutFloat(bytes, scaleX);
    PutFloat(bytes, scaleY);
    return bytes;
}

// The count takes one byte, so at most 255 records can be described. It is followed by the records
// without padding.
std::vector<uint8_t> File(std::vector<std::vector<uint8_t>> records) {
    std::vector<uint8_t> bytes = {static_cast<uint8_t>(records.size())};
    for (const auto& r : records) bytes.insert(bytes.end(), r.begin(), r.end());
    return bytes;
}

class BulletDataTest : public ::testing::Test {
protected:
    // A single zero byte is a file with no records, which empties the shared table for whichever
    // test comes next.
    void TearDown() override { manager.LoadDatas(std::vector<uint8_t>{0}); }
    BulletsManager& manager = BulletsManager::Instance();
};

TEST_F(BulletDataTest, SourceRowWritesTheDocumentedLayoutAndLoadsBack) {
    std::vector<BulletData> records{BulletData(Row(ArrowRow()))};
    auto bytes = BulletsManager::WriteRecords(records);
    // One count byte and one record, 18 bytes in all. The five small numbers are the stored values
    // of the names in ArrowRow.
    EXPECT_EQ(bytes, File({RecordBytes(1, 1, 2, 6, 14, 0.5f, 1.25f, 2.0f)}));

    manager.LoadDatas(bytes);
    const auto& arrow = manager.GetBulletDataByType(BulletType::NORMAL_SINGLE_ARROW_T_BOW);
    EXPECT_EQ(arrow.AType, BulletAttackType::SINGLE_GRID);
    EXPECT_EQ(arrow.HSpeed, 2);
    EXPECT_EQ(arrow.FlyEffect, WarParticleType::BULLET_ARROW_T_BOW);
    EXPECT_EQ(arrow.HitEffect, WarParticleType::BULLET_BOOM_ROCK);
    EXPECT_FLOAT_EQ(arrow.HitEffectLive, 0.5f);
    EXPECT_FLOAT_EQ(arrow.FlyEffectScaleX, 1.25f);
    EXPECT_FLOAT_EQ(arrow.FlyEffectScaleY, 2.0f);
}

TEST_F(BulletDataTest, LookupOfAKindNotInTheFileIsAProgrammingError) {
    manager.LoadDatas(File({RecordBytes(0, 0, 1, 0, 0), RecordBytes(13, 2, 3, 41, 0)}));
    EXPECT_EQ(manager.BulletDataCount(), 2);
    EXPECT_EQ(manager.GetBulletDataByType(BulletType::NORMAL_SINGLE_HARP).HSpeed, 3);
    try {
        // Asking for an absent kind throws std::out_of_range, not the data error used for bad
        // files, and the text must name the kind.
        manager.GetBulletDataByType(BulletType::NORMAL_SINGLE_WITCH);
        ADD_FAILURE() << "found a kind that was not loaded";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("NORMAL_SINGLE_WITCH"), std::string::npos) << e.what();
    }
}

TEST_F(BulletDataTest, AnAttackKindWithoutANameIsKeptAsRead) {
    // Such a bullet settles nothing on arrival; that is the battle's business, not the loader's.
    manager.LoadDatas(File({RecordBytes(5, 9, 1, 0, 0)}));
    // The raw 9 survives loading, whereas unknown bullet kinds and effects are refused, as the
    // test of bad files shows.
    EXPECT_EQ(data::EnumValue(manager.GetBulletDataByType(BulletType::NORMAL_SINGLE_DAGGER_T).AType), 9);
}

TEST_F(BulletDataTest, BadSourceRowsAreRefusedNamingTheKey) {
    struct Case {
        const char* key;
        json value;  // null: the key is removed
    };
    // A speed must be at least 1 and fit in one byte, so 0, -2 and 256 all fail. The remaining
    // cases are names that are not accepted, a missing key and texts that give no usable number.
    const Case cases[] = {
        {"hSpeed", 0},
        {"hSpeed", -2},
        {"hSpeed", 256},
        {"type", "NORMAL_DOUBLE"},
        {"attack", "SPLASH"},
        {"flyEffect", "UNUSED_15"},
        {"hitEffect", nullptr},
        {"hitEffectLive", "soon"},
        {"flyEffectScaleY", "nan"},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh valid row, so the key named in the message can only be the
        // one spoiled here.
        json row = ArrowRow();
        if (c.value.is_null())
            row.erase(c.key);
        else
            row[c.key] = c.value;
        std::string message = DataErrorOf([&] { BulletData record(Row(row)); });
        EXPECT_NE(message.find("Bullets.json: record row 4"), std::string::npos) << message;
        EXPECT_NE(message.find(std::string("\"") + c.key + "\""), std::string::npos) << message;
    }
}

TEST_F(BulletDataTest, BadFilesAreRefusedAndLeaveThePreviousTable) {
    // The table that must survive. Its kind, 8, appears in none of the bad files, so finding it
    // later proves that nothing was replaced.
    manager.LoadDatas(File({RecordBytes(8, 2, 1, 13, 14)}));
    auto truncated = File({RecordBytes(0, 0, 1, 0, 0)});
    // The last float starts at byte 1 + 5 + 8 = 14. Cutting 18 bytes to 16 leaves it two of its
    // four, so that field is the one reported.
    truncated.resize(truncated.size() - 2);
    auto trailing = File({RecordBytes(0, 0, 1, 0, 0)});
    // The count still says one record, so this byte is left over after the last one has been read.
    trailing.push_back(7);
    struct Case {
        std::vector<uint8_t> bytes;
        const char* expected;
    };
    // Messages name the kind once it has been read, which is why the unknown kind 15 has only a
    // record number. In the duplicate case the two records differ in every other way that is set,
    // so the kind alone is the key.
    const Case cases[] = {
        {File({RecordBytes(0, 0, 0, 0, 0)}), "record 0 (NORMAL_SINGLE): field HSpeed"},
        {File({RecordBytes(15, 0, 1, 0, 0)}), "record 0: field MType: 15 is not a known value"},
        {File({RecordBytes(0, 0, 1, 15, 0)}),
         "record 0 (NORMAL_SINGLE): field FlyEffect: 15 is not a known value"},
        {File({RecordBytes(0, 0, 1, 0, 43)}), "record 0 (NORMAL_SINGLE): field HitEffect"},
        {File({RecordBytes(0, 0, 1, 0, 0, std::numeric_limits<float>::infinity())}), "field HitEffectLive"},
        {File({RecordBytes(3, 0, 1, 0, 0), RecordBytes(3, 1, 2, 0, 0)}),
         "record 1 (NORMAL_SINGLE_ARROW_CMD_R): field MType: duplicate key"},
        {truncated, "record 0 (NORMAL_SINGLE): field FlyEffectScaleY: needs 4 bytes"},
        {trailing, "1 unexpected bytes"},
    };
    for (const auto& c : cases) {
        std::string message = DataErrorOf([&] { manager.LoadDatas(c.bytes, "test/BL"); });
        EXPECT_NE(message.find("test/BL"), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        ASSERT_EQ(manager.BulletDataCount(), 1);
        EXPECT_EQ(manager.GetBulletDataByType(BulletType::NORMAL_RANGE_GRIDS_ROCK).FlyEffect,
                  WarParticleType::BULLET_ROCK);
    }
}

TEST_F(BulletDataTest, WriterRefusesAZeroSpeedAndDuplicateKinds) {
    BulletData arrow(Row(ArrowRow()));
    BulletData stalled = arrow;
    // Set directly on the record, past the check made when a row is read, so that the writer's own
    // check has to catch it.
    stalled.HSpeed = 0;
    EXPECT_NE(DataErrorOf([&] { BulletsManager::WriteRecords(std::vector{stalled}); }).find("HSpeed"),
              std::string::npos);
    EXPECT_NE(DataErrorOf([&] {
                  BulletsManager::WriteRecords(std::vector{arrow, arrow});
              }).find("duplicate"),
              std::string::npos);
}

TEST_F(BulletDataTest, LoadingFromResourcesNamesAMissingFile) {
    auto& resources = platform::Resources::Instance();
    const auto oldRoot = resources.Root();
    const auto root = std::filesystem::temp_directory_path() / ("bl_test_" + std::to_string(::getpid()));
    // The folder exists but holds no file yet, so the first load fails on the file alone.
    std::filesystem::create_directories(root / "DB");
    resources.SetRoot(root);
    std::string message = DataErrorOf([&] { manager.LoadDatas(); });
    EXPECT_NE(message.find("DB/BL"), std::string::npos) << message;

    auto bytes = File({RecordBytes(12, 2, 4, 0, 21)});
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the load below.
    std::ofstream(root / "DB" / "BL.bytes", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    manager.LoadDatas();
    EXPECT_EQ(manager.GetBulletDataByType(BulletType::NORMAL_RANGE_GRIDS_NECRO_B).HitEffect,
              WarParticleType::BULLET_BOOM_NECRO_B);

    // Resources is shared by the whole process; without this, later loads would look in the folder
    // that is about to be deleted.
    resources.SetRoot(oldRoot);
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace battle
