/*
 * Checks the table of formation AI marks: building a record from a JSON row, packing it into
 * sixteen bytes, loading it into a shared manager and looking it up by group type. CalMark is
 * tested on a record directly, without the manager. Rows, files and records to be written are
 * checked against the same limits, and a refused file must leave the earlier table in place. The
 * fixture empties the table after each test, so a test loads what it needs itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ai/FormationAIDataManager.h"
#include "core/DataError.h"
#include "platform/Resources.h"
#include "support/ErrorsAndBytes.h"

namespace ai {
namespace {

using testsupport::DataErrorOf;

using data::FormationAIGroupType;
using json = nlohmann::json;

// The record name can be replaced so that the error test can tell that the message repeats the
// name it was given.
data::SourceRecord Row(json values, const std::string& record = "row 1") {
    return data::SourceRecord(std::move(values), "FormationAI.json", record);
}

// Marks chosen so that every column lands on a distinct byte.
json FullRow(const std::string& type) {
    // The L_ columns hold 10 to 16 and the M_ columns 20 to 25, so a swapped pair shows up at
    // once. M_Kill is text to cover number parsing, and 255 is the largest mark that fits in a
    // byte.
    return {{"Type", type},      {"L_Enemy_LR", 10},    {"L_Enemy_Melee", 11}, {"L_Kill", 12},
            {"L_Ori_Front", 13}, {"L_Ori_Top", 14},     {"L_Ori_Back", 15},    {"L_Ori_Down", 16},
            {"M_Enemy_LR", 20},  {"M_Enemy_Melee", 21}, {"M_Kill", "22"},      {"M_Ori_Front", 23},
            {"M_Ori_Top", 24},   {"M_Ori_Back", 25},    {"M_Ori_Down", 255}};
}

class FormationAIDataTest : public ::testing::Test {
protected:
    // A single zero byte is a complete file with a record count of 0, so loading it clears the
    // records this test left in the shared manager.
    void TearDown() override { FormationAIDataManager::Instance().LoadData(std::vector<uint8_t>{0}); }
    FormationAIDataManager& manager = FormationAIDataManager::Instance();
};

TEST_F(FormationAIDataTest, SourceRowWritesTheDocumentedSixteenBytes) {
    FormationAIData record(Row(FullRow("SINGLE_3")));
    EXPECT_EQ(record.AIGroupType, FormationAIGroupType::SINGLE_3);
    // The row has no column for the shape; it starts out equal to the number of the group type.
    EXPECT_EQ(record.MainForIndex, 3);
    std::vector<FormationAIData> records{record};
    auto bytes = FormationAIDataManager::WriteRecords(records);
    // One count byte is followed by the type, the shape, seven L_ marks and seven M_ marks, which
    // makes 17 bytes for one record.
    EXPECT_EQ(bytes,
              (std::vector<uint8_t>{1, 3, 3, 10, 11, 12, 13, 14, 15, 16, 20, 21, 22, 23, 24, 25, 255}));

    manager.LoadData(bytes);
    const auto& loaded = manager.GetForAIDataByGroupType(FormationAIGroupType::SINGLE_3);
    const auto& melee = loaded.MarkBaseATKType[FormationAIData::ATK_TYPE_INDEX_MELEE];
    // The extra parentheses keep the comma inside the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ(melee.Enemy_ATKType, (std::array<int32_t, 2>{20, 21}));
    EXPECT_EQ(melee.KillEnemy, 22);
    EXPECT_EQ(melee.Enemy_Orientation, (std::array<int32_t, 4>{23, 24, 25, 255}));
    EXPECT_EQ(loaded.MarkBaseATKType[FormationAIData::ATK_TYPE_INDEX_LR].Enemy_Orientation[3], 16);
}

TEST_F(FormationAIDataTest, MissingColumnsReadAsZero) {
    // Only Type is required. M_Kill lands in entry 1, the melee entry, while the untouched marks
    // of both entries stay 0.
    FormationAIData record(Row({{"Type", "SINGLE_6"}, {"M_Kill", 9}}));
    EXPECT_EQ(record.MainForIndex, 6);
    EXPECT_EQ(record.MarkBaseATKType[1].KillEnemy, 9);
    EXPECT_EQ(record.MarkBaseATKType[0].Enemy_ATKType, (std::array<int32_t, 2>{0, 0}));
    EXPECT_EQ(record.MarkBaseATKType[1].Enemy_Orientation, (std::array<int32_t, 4>{0, 0, 0, 0}));
}

TEST_F(FormationAIDataTest, BadSourceRowsAreRefusedNamingFileRecordAndField) {
    struct Case {
        json row;
        const char* field;
    };
    // Both altered rows start from a valid one, so the single changed mark is the only possible
    // cause of the error: 256 is one above the byte range and -1 one below it.
    json tooBig = FullRow("SINGLE_1");
    tooBig["L_Ori_Top"] = 256;
    json negative = FullRow("SINGLE_1");
    negative["M_Enemy_LR"] = -1;
    // Type must match a known name exactly: SINGLE_8 is past the last one, SINGLE_7, and lower
    // case is not accepted.
    const Case cases[] = {
        {json::object({{"L_Kill", 1}}), "\"Type\""},
        {{{"Type", "SINGLE_8"}}, "\"Type\""},
        {{{"Type", "single_1"}}, "\"Type\""},
        {tooBig, "\"L_Ori_Top\""},
        {negative, "\"M_Enemy_LR\""},
    };
    for (const auto& c : cases) {
        std::string message = DataErrorOf([&] { FormationAIData record(Row(c.row, "row 7")); });
        EXPECT_NE(message.find("FormationAI.json"), std::string::npos) << message;
        EXPECT_NE(message.find("row 7"), std::string::npos) << message;
        EXPECT_NE(message.find(c.field), std::string::npos) << message;
    }
}

TEST_F(FormationAIDataTest, CalMarkAddsOrientationToAttackKindOrKill) {
    FormationAIData record(Row(FullRow("SINGLE_0")));
    const auto& ranged = record.MarkBaseATKType[0];  // Enemy 10/11, kill 12, orientations 13..16
    struct Case {
        int32_t atk, orientation;
        bool kill;
        int32_t expected;
    };
    // Without the kill flag the result is the mark for the attack kind plus the one for the
    // orientation, so kind 1 with orientation 3 gives 11 + 16 = 27. With the flag the kill mark
    // replaces the first part, so even kind 7 gives 12 + 14 = 26.
    const Case cases[] = {
        {0, 0, false, 10 + 13}, {1, 0, false, 11 + 13}, {1, 3, false, 11 + 16}, {0, 2, false, 10 + 15},
        {0, 1, true, 12 + 14},  {1, 1, true, 12 + 14},  {7, 1, true, 12 + 14},  // the kill flag never looks
                                                                                // at the attack kind
    };
    for (const auto& c : cases)
        EXPECT_EQ(ranged.CalMark(c.atk, c.orientation, c.kill), c.expected) << c.atk << " " << c.orientation;
    // Attack kind 2 is out of range only because the kill flag is off. The orientation is checked
    // either way, as the last call shows with the flag on.
    EXPECT_THROW(ranged.CalMark(2, 0, false), std::out_of_range);
    EXPECT_THROW(ranged.CalMark(0, 4, false), std::out_of_range);
    EXPECT_THROW(ranged.CalMark(0, -1, true), std::out_of_range);
}

TEST_F(FormationAIDataTest, LoadKeepsFileOrderAndAllowsAShapeOtherThanTheKey) {
    // The leading byte is the record count and must match the three records appended below.
    std::vector<uint8_t> bytes = {3};
    for (uint8_t type : {5, 0, 2}) {
        std::vector<uint8_t> record(16, 1);
        record[0] = type;
        record[1] = type == 5 ? 7 : type;  // SINGLE_5 orders shape 7: legal
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    manager.LoadData(bytes);
    const auto& list = manager.GetAIGroupTypeList();
    ASSERT_EQ(list.size, 3);
    // The list follows the file, 5, 0, 2, and is not sorted by type.
    EXPECT_EQ(list[0], FormationAIGroupType::SINGLE_5);
    EXPECT_EQ(list[1], FormationAIGroupType::SINGLE_0);
    EXPECT_EQ(list[2], FormationAIGroupType::SINGLE_2);
    EXPECT_EQ(manager.GetForAIDataByGroupType(FormationAIGroupType::SINGLE_5).MainForIndex, 7);
    // A type that no record supplied throws instead of returning a default record.
    EXPECT_THROW(manager.GetForAIDataByGroupType(FormationAIGroupType::SINGLE_1), std::out_of_range);
}

TEST_F(FormationAIDataTest, AnEmptyFileLoadsEmptyTables) {
    // Unlike a campaign, this table may have no records, so the writer accepts an empty list and
    // the reader takes the result.
    manager.LoadData(FormationAIDataManager::WriteRecords({}));
    EXPECT_EQ(manager.GetAIGroupTypeList().size, 0);
    EXPECT_THROW(manager.GetForAIDataByGroupType(FormationAIGroupType::SINGLE_0), std::out_of_range);
}

TEST_F(FormationAIDataTest, BadFilesAreRefusedAndLeaveThePreviousTable) {
    // The surviving record uses key 4, which none of the bad files contains, so finding it later
    // proves that the old table was kept.
    std::vector<uint8_t> good = {1, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    manager.LoadData(good);

    // Builds a file from one or two raw records and sets the count byte to match, so that a case
    // fails on its record and not on the count.
    auto withRecord = [](std::vector<uint8_t> first, std::vector<uint8_t> second = {}) {
        std::vector<uint8_t> bytes = {static_cast<uint8_t>(second.empty() ? 1 : 2)};
        bytes.insert(bytes.end(), first.begin(), first.end());
        bytes.insert(bytes.end(), second.begin(), second.end());
        return bytes;
    };
    std::vector<uint8_t> plain(16, 0);
    std::vector<uint8_t> badType = plain;
    badType[0] = 8;
    std::vector<uint8_t> badShape = plain;
    badShape[1] = 8;
    std::vector<uint8_t> truncated = withRecord(plain);
    // Eleven bytes hold the count, the type, the shape, the seven L_ marks and M_Enemy_LR, so
    // M_Enemy_Melee is the first field without a byte.
    truncated.resize(11);
    std::vector<uint8_t> trailing = withRecord(plain);
    trailing.push_back(0);
    struct Case {
        std::vector<uint8_t> bytes;
        const char* expected;
    };
    // A bad type is reported by position alone, since there is no valid key to print. The record
    // with the bad shape also repeats SINGLE_0, yet the shape is what gets reported, so its range
    // check comes before the duplicate check.
    const Case cases[] = {
        {withRecord(badType), "record 0: field AIGroupType: 8 is outside 0..7"},
        {withRecord(plain, badShape), "record 1 (SINGLE_0): field MainForIndex"},
        {withRecord(plain, plain), "record 1 (SINGLE_0): field AIGroupType: duplicate key SINGLE_0"},
        {truncated, "record 0 (SINGLE_0): field M_Enemy_Melee: needs 1 bytes"},
        {{}, "field count"},
        {trailing, "unexpected bytes"},
    };
    for (const auto& c : cases) {
        std::string message = DataErrorOf([&] { manager.LoadData(c.bytes, "test/FAI"); });
        EXPECT_NE(message.find("test/FAI"), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        ASSERT_EQ(manager.GetAIGroupTypeList().size, 1);
        EXPECT_EQ(manager.GetForAIDataByGroupType(FormationAIGroupType::SINGLE_4).MainForIndex, 4);
    }
}

TEST_F(FormationAIDataTest, WriterRefusesWhatTheReaderWouldRefuse) {
    FormationAIData a(Row(FullRow("SINGLE_2")));
    // Each copy breaks one field of a valid record after construction, which gets past the checks
    // on source rows and leaves the writer to catch it.
    FormationAIData shape = a;
    shape.MainForIndex = 9;
    FormationAIData mark = a;
    // Entry 1 with orientation 2 corresponds to M_Ori_Back, the column name expected in the
    // message; 300 does not fit in a byte.
    mark.MarkBaseATKType[1].Enemy_Orientation[2] = 300;
    EXPECT_NE(DataErrorOf([&] {
                  FormationAIDataManager::WriteRecords(std::vector{a, a});
              }).find("duplicate"),
              std::string::npos);
    EXPECT_NE(
        DataErrorOf([&] { FormationAIDataManager::WriteRecords(std::vector{shape}); }).find("MainForIndex"),
        std::string::npos);
    EXPECT_NE(
        DataErrorOf([&] { FormationAIDataManager::WriteRecords(std::vector{mark}); }).find("M_Ori_Back"),
        std::string::npos);
}

TEST_F(FormationAIDataTest, LoadingFromResourcesNamesAMissingFile) {
    auto& resources = platform::Resources::Instance();
    const auto oldRoot = resources.Root();
    const auto root = std::filesystem::temp_directory_path() / ("fai_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Resources" / "DB");
    // The root is the Resources directory itself, so DB/FAI is resolved below it.
    resources.SetRoot(root / "Resources");
    std::string message = DataErrorOf([&] { manager.LoadData(); });
    EXPECT_NE(message.find("DB/FAI"), std::string::npos) << message;

    std::vector<FormationAIData> records{FormationAIData(Row(FullRow("SINGLE_7")))};
    auto bytes = FormationAIDataManager::WriteRecords(records);
    // Written only after the failed load above, so the same call is seen first without the file
    // and then with it.
    std::ofstream(root / "Resources" / "DB" / "FAI.bytes", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    manager.LoadData();
    EXPECT_EQ(manager.GetForAIDataByGroupType(FormationAIGroupType::SINGLE_7).MarkBaseATKType[0].KillEnemy,
              12);

    // Restores the shared root before its directory disappears, so later tests don't look for
    // files in a deleted place.
    resources.SetRoot(oldRoot);
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace ai
