/*
 * Checks the AI name list from its byte format to the random draw. WriteNames makes the bytes,
 * LoadData reads them back, and the tests compare the list, the refusal messages and the drawn
 * names. The manager is a singleton, as are the resources and the random streams, so a test sets
 * the state it depends on first and the resource test puts the old root back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "ai/AINameManager.h"
#include "core/DataError.h"
#include "platform/EngineRandom.h"
#include "platform/Resources.h"
#include "support/ErrorsAndBytes.h"

namespace ai {
namespace {

using testsupport::Concat;
using testsupport::DataErrorOf;
using testsupport::Int32;

class AINameManagerTest : public ::testing::Test {
protected:
    // Replaces whatever an earlier test left in the singleton with one known name, which the
    // refusal test then expects to survive.
    void SetUp() override {
        const std::vector<std::string> names = {"placeholder"};
        manager.LoadData(AINameManager::WriteNames(names));
    }
    AINameManager& manager = AINameManager::Instance();
};

TEST_F(AINameManagerTest, NamesRoundTripInFileOrderAsUtf16) {
    const std::vector<std::string> names = {"A", "", "Zhang Wei", "\xE9\xBE\x99\xE7\x8E\x8B"};
    auto bytes = AINameManager::WriteNames(names);
    // Count 4, then "A" as 02 00 00 00 41 00 and the empty name as -1 alone.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 14),
              (std::vector<uint8_t>{4, 0, 0, 0, 2, 0, 0, 0, 0x41, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    manager.LoadData(bytes);
    EXPECT_EQ(manager.AINamesList().ToArray(), names);
}

TEST_F(AINameManagerTest, BadFilesAreRefusedAndLeaveThePreviousList) {
    // A complete valid file: one name of two bytes, "A". With a single byte appended it becomes
    // the trailing-bytes case below.
    const auto one = Concat({Int32(1), Int32(2), {0x41, 0}});
    struct Case {
        std::vector<uint8_t> bytes;
        const char* expected;
    };
    // Counts are checked against the bytes that remain, since a name takes at least the 4 bytes of
    // its length. A length of 3 fails because UTF-16 text needs an even number of bytes, and a
    // length of 8 fails because just 2 bytes follow.
    const Case cases[] = {
        {Int32(0), "field count: 0 names: at least one is required"},
        {Concat({Int32(-1), Int32(-1)}), "field count: -1 names"},
        {Concat({Int32(3), Int32(-1), Int32(-1)}), "field count: 3 names"},  // 8 bytes hold at most 2
        {Concat({Int32(2147483647), Int32(-1)}), "field count"},
        {Concat({Int32(1), Int32(3), {0x41, 0, 0}}), "name 0: field name: string byte count 3"},
        {Concat({Int32(2), Int32(-1), Int32(8), {0x41, 0}}), "name 1: field name"},
        {Concat({one, {0}}), "1 unexpected bytes"},
        {{1, 0}, "field count: needs 4 bytes"},
    };
    for (const auto& c : cases) {
        std::string message = DataErrorOf([&] { manager.LoadData(c.bytes, "test/N"); });
        EXPECT_NE(message.find("test/N"), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        // Stops the test here if the size is wrong, because the next line reads element 0.
        ASSERT_EQ(manager.AINamesList().size, 1);
        EXPECT_EQ(manager.AINamesList()[0], "placeholder");
    }
    EXPECT_NE(DataErrorOf([] { AINameManager::WriteNames({}); }).find("at least one"), std::string::npos);
}

TEST_F(AINameManagerTest, RandomNamesComeFromTheWholeListOnTheDecisionStream) {
    const std::vector<std::string> names = {"a", "b", "c", "d", "e"};
    manager.LoadData(AINameManager::WriteNames(names));

    platform::EngineRandom::SeedAll(77);
    std::vector<std::string> first;
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        first.push_back(manager.GetRandomAIName());
        seen.insert(first.back());
    }
    EXPECT_EQ(seen.size(), names.size());

    // The same seed draws the same names, whatever the general stream does meanwhile.
    platform::EngineRandom::SeedAll(77);
    // A value is taken from the general stream before each draw. If names came from that stream,
    // the second run would drift away from the first.
    for (int i = 0; i < 200; ++i) {
        platform::EngineRandom::General().Value();
        ASSERT_EQ(manager.GetRandomAIName(), first[static_cast<size_t>(i)]) << "draw " << i;
    }
}

TEST_F(AINameManagerTest, LoadingFromResourcesNamesAMissingFile) {
    auto& resources = platform::Resources::Instance();
    const auto oldRoot = resources.Root();
    // The process id keeps test processes running at the same time out of each other's folder.
    const auto root = std::filesystem::temp_directory_path() / ("n_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "DB");
    resources.SetRoot(root);
    std::string message = DataErrorOf([&] { manager.LoadData(); });
    EXPECT_NE(message.find("DB/N"), std::string::npos) << message;

    const std::vector<std::string> names = {"Only"};
    auto bytes = AINameManager::WriteNames(names);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // LoadData opens the file.
    std::ofstream(root / "DB" / "N.bytes", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    manager.LoadData();
    EXPECT_EQ(manager.GetRandomAIName(), "Only");

    // The root is shared by the whole process; later tests would otherwise look in the folder
    // deleted next.
    resources.SetRoot(oldRoot);
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace ai
