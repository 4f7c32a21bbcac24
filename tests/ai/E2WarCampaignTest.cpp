/*
 * Checks how campaign levels are built from JSON rows, packed into bytes and read back through a
 * shared manager. Formations in a level are resolved against formation data, so the fixture fills
 * the formation manager before it loads a campaign. Good input makes the full trip from row to
 * level to bytes and back, while bad rows and bad files must raise a data error that names the
 * place. A failed load must leave the earlier levels alone, which is confirmed by reading the
 * fixture's campaign again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ai/E2WarCampaignManger.h"
#include "core/DataError.h"
#include "data/FormationManager.h"
#include "platform/EngineRandom.h"
#include "platform/Resources.h"
#include "support/ErrorsAndBytes.h"

namespace ai {
namespace {

using testsupport::Concat;
using testsupport::DataErrorOf;
using testsupport::Int32;

using data::TroopType;
using json = nlohmann::json;

// A one-troop formation: the commander in the centre and one slot to its right, in every shape.
data::FormationData TinyFormation(TroopType commander, TroopType troop) {
    std::vector<std::vector<int32_t>> datas = {{data::EnumValue(troop), 2, 1, 1}};
    // Eight shapes of seven rows follow the header row, 57 rows in total. Counting from 0, only
    // row 3 of a shape is filled: 1 puts the commander in column 3 and 101 puts the troop slot in
    // column 4.
    for (int shape = 0; shape < 8; ++shape)
        for (int row = 0; row < 7; ++row)
            datas.push_back(row == 3 ? std::vector<int32_t>{0, 0, 0, 1, 101, 0, 0}
                                     : std::vector<int32_t>(7, 0));
    platform::RandomStream random(1);
    return data::FormationData(commander, datas, random);
}

// The file and record names are fixed because the error tests look for them in the message.
data::SourceRecord Row(json values) {
    return data::SourceRecord(std::move(values), "Campaign.json", "level 3");
}

class E2WarCampaignTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The archer has to stand before the dwarf: both lead LONG_BOW, and the slot test expects
        // the earlier one to be picked.
        const std::vector<data::FormationData> formations = {
            TinyFormation(TroopType::CMD_GLADIATOR_1, TroopType::SWORD),
            TinyFormation(TroopType::CMD_ARCHER_1, TroopType::LONG_BOW),
            TinyFormation(TroopType::CMD_DWARF_1, TroopType::LONG_BOW),
        };
        // Formations go in first, since loading a campaign looks up each commander type and
        // refuses one that has no formation data.
        data::FormationManager::Instance().LoadDatas(data::FormationManager::WriteRecords(formations));
        // One level of one gladiator, so that every test starts from a known campaign.
        manager.LoadData(Concat({Int32(1), {1, 151, 0, 0, 4}}));
    }
    E2WarCampaignManger& manager = E2WarCampaignManger::Instance();
};

TEST_F(E2WarCampaignTest, SourceRowBuildsTheLevelSlotBySlotAndWritesTheDocumentedLayout) {
    // Each slot takes three columns: troop, ForLevelIndex and InitFormIndex, so slot 1 reads "3",
    // "4" and "5". Numbers may also arrive as text, as "8" does here.
    E2WarCampaignData level(
        Row({{"CMD", 2}, {"0", "LONG_BOW"}, {"1", 3}, {"2", 6}, {"3", "SWORD"}, {"4", "8"}, {"5", 0}}));
    ASSERT_EQ(level.FDataList.size, 2);
    // LONG_BOW is led by two commanders; the first record in the formation file wins.
    EXPECT_EQ(level.FDataList[0].BaseData->WBType, TroopType::CMD_ARCHER_1);
    EXPECT_EQ(level.FDataList[0].SlotIndex, 0);
    EXPECT_EQ(level.FDataList[0].ForLevelIndex, 3);
    EXPECT_EQ(level.FDataList[0].InitFormIndex, 6);
    EXPECT_EQ(level.FDataList[1].BaseData->WBType, TroopType::CMD_GLADIATOR_1);
    EXPECT_EQ(level.FDataList[1].SlotIndex, 1);
    EXPECT_EQ(level.FDataList[1].ForLevelIndex, 8);

    E2WarCampaignData second(Row({{"CMD", 1}, {"0", "SWORD"}, {"1", 0}, {"2", 0}}));
    const std::vector<E2WarCampaignData> levels = {level, second};
    auto bytes = E2WarCampaignManger::WriteLevels(levels);
    // A four-byte level count comes first, then per level one count byte and four bytes per
    // formation: WBType, SlotIndex, ForLevelIndex, InitFormIndex. The archer in slot 0 becomes
    // 152, 0, 3, 6.
    EXPECT_EQ(bytes, Concat({Int32(2), {2, 152, 0, 3, 6, 151, 1, 8, 0}, {1, 151, 0, 0, 0}}));

    manager.LoadData(bytes);
    ASSERT_EQ(manager.TotalCampaignsCount(), 2);
    const auto& loaded = manager.GetWarCampaignDataByLevelIndex(0);
    ASSERT_EQ(loaded.FDataList.size, 2);
    // The file stores only the commander's type, so the troop type seen here comes from the
    // formation data found again during loading.
    EXPECT_EQ(loaded.FDataList[0].BaseData->UnitType, TroopType::LONG_BOW);
    EXPECT_EQ(loaded.FDataList[1].SlotIndex, 1);
    EXPECT_EQ(manager.GetWarCampaignDataByLevelIndex(1).FDataList[0].BaseData->WBType,
              TroopType::CMD_GLADIATOR_1);
    EXPECT_THROW(manager.GetWarCampaignDataByLevelIndex(2), std::out_of_range);
    EXPECT_THROW(manager.GetWarCampaignDataByLevelIndex(-1), std::out_of_range);
}

TEST_F(E2WarCampaignTest, BadSourceRowsAreRefusedNamingTheColumn) {
    struct Case {
        json row;
        // The quotes are part of the expected text, so a bare digit elsewhere in the message can't
        // satisfy the check.
        const char* key;
    };
    const Case cases[] = {
        {{{"CMD", 1}, {"0", "CATAPULT"}, {"1", 0}, {"2", 0}}, "\"0\""},  // no formation leads catapults
        {{{"CMD", 2}, {"0", "SWORD"}, {"1", 0}, {"2", 0}, {"3", "SWORD"}, {"4", 0}}, "\"5\""},
        {{{"CMD", 1}, {"0", "GIANT"}, {"1", 0}, {"2", 0}}, "\"0\""},
        {{{"CMD", 0}}, "\"CMD\""},
        {json::object({{"0", "SWORD"}}), "\"CMD\""},
    };
    for (const auto& c : cases) {
        std::string message = DataErrorOf([&] { E2WarCampaignData level(Row(c.row)); });
        EXPECT_NE(message.find("Campaign.json: record level 3"), std::string::npos) << message;
        EXPECT_NE(message.find(c.key), std::string::npos) << message;
    }
    // An empty campaign is refused on writing too, matching the reader's refusal of a zero count.
    EXPECT_NE(DataErrorOf([] { E2WarCampaignManger::WriteLevels({}); }).find("at least one"),
              std::string::npos);
}

TEST_F(E2WarCampaignTest, BadFilesAreRefusedAndLeaveThePreviousLevels) {
    struct Case {
        std::vector<uint8_t> bytes;
        const char* expected;
    };
    // Most cases change one thing in a valid file. In the SlotIndex case the count promises two
    // formations, but the bytes end right after the second one's WBType, so the next field is the
    // one reported.
    const Case cases[] = {
        {Int32(0), "field count: 0 levels: at least one is required"},
        {Concat({Int32(-2), {1, 151, 0, 0, 0}}), "field count: -2 levels"},
        {Concat({Int32(2), {1, 151, 0, 0, 0}}), "field count: 2 levels"},  // 5 bytes hold one level
        {Concat({Int32(1), {0, 0, 0, 0, 0}}), "level 0: field formation count"},
        {Concat({Int32(1), {1, 156, 0, 0, 0}}), "level 0: field WBType"},  // no formation data
        {Concat({Int32(1), {1, 151, 0, 9, 0}}), "level 0: field ForLevelIndex"},
        {Concat({Int32(1), {2, 151, 0, 0, 0, 152}}), "level 0: field SlotIndex: needs 1 bytes"},
        {Concat({Int32(1), {1, 151, 0, 0, 0, 7}}), "1 unexpected bytes"},
    };
    for (const auto& c : cases) {
        std::string message = DataErrorOf([&] { manager.LoadData(c.bytes, "test/CD"); });
        EXPECT_NE(message.find("test/CD"), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        // Stops the test before level 0 is indexed if a refused load has emptied the list.
        ASSERT_EQ(manager.TotalCampaignsCount(), 1);
        // The 4 comes from the fixture's campaign and appears in none of the bad files, so reading
        // it proves that the old level survived.
        EXPECT_EQ(manager.GetWarCampaignDataByLevelIndex(0).FDataList[0].InitFormIndex, 4);
    }
}

TEST_F(E2WarCampaignTest, LoadingFromResourcesNamesAMissingFile) {
    auto& resources = platform::Resources::Instance();
    const auto oldRoot = resources.Root();
    // The process id keeps test processes running at the same time out of each other's
    // directories.
    const auto root = std::filesystem::temp_directory_path() / ("cd_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "DB");
    resources.SetRoot(root);
    // The DB directory exists but is still empty, so this load fails on the missing file itself.
    std::string message = DataErrorOf([&] { manager.LoadData(); });
    EXPECT_NE(message.find("DB/CD"), std::string::npos) << message;

    auto bytes = Concat({Int32(1), {1, 155, 0, 2, 1}});
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the next load.
    std::ofstream(root / "DB" / "CD.bytes", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    manager.LoadData();
    EXPECT_EQ(manager.GetWarCampaignDataByLevelIndex(0).FDataList[0].BaseData->WBType,
              TroopType::CMD_DWARF_1);

    // The resource root is shared, so the old one goes back before the directory is deleted. The
    // checks above use EXPECT, which lets a failed one still reach this cleanup.
    resources.SetRoot(oldRoot);
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace ai
