/*
 * Checks how war particle records travel from a JSON source row to packed bytes and back into the
 * lookup table of WarParticleManager. Small builders make a valid row or byte file; the tests
 * check the round trip, or spoil one detail and look for the offending key or field in the error
 * text. The fixture uses the shared manager instance, so a loaded table stays until TearDown
 * replaces it with an empty one. The last test loads through the resource folder instead of
 * handing over bytes.
 */
#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/DataError.h"
#include "platform/Resources.h"
#include "presentation/WarParticleManager.h"
#include "support/ErrorsAndBytes.h"

namespace presentation {
namespace {

using testsupport::DataErrorOf;

using data::WarParticleType;
using json = nlohmann::json;

// Valid baseline that the refusal test spoils one key at a time. One flag is the number 1 and the
// other the string "0", so the round trip covers both spellings.
json FlyRow() {
    return {{"type", "BULLET_ARROW_T_CAR"},
            {"infos",
             {{"autoDestroy", 1},
              {"animType", "BULLET_ROCK"},
              {"animInv", 0.25},
              {"isAnimLoop", "0"},
              {"action", "FLY"}}}};
}

data::SourceRecord Row(json values) {
    return data::SourceRecord(std::move(values), "Particles.json", "row 2");
}

// Packs a record by hand, independently of WriteRecords, so that a mistake in the writer cannot
// cancel itself out on reading. Flags are plain bytes, which lets a test store 2 or 7 where only 0
// or 1 fits.
std::vector<uint8_t> RecordBytes(uint8_t type, uint8_t autoDestroy, uint8_t anim, float animInv, uint8_t loop,
                                 uint8_t action) {
    std::vector<uint8_t> bytes = {type, autoDestroy, anim};
    const auto bits = std::bit_cast<uint32_t>(animInv);
    // Lowest byte first on any host: 0.25f has the bits 0x3E800000 and is stored as 00 00 80 3E.
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(bits >> shift));
    bytes.push_back(loop);
    bytes.push_back(action);
    return bytes;
}

std::vector<uint8_t> File(std::vector<std::vector<uint8_t>> records) {
    // The count is a single byte, so at most 255 records fit; 256 would wrap to 0.
    std::vector<uint8_t> bytes = {static_cast<uint8_t>(records.size())};
    for (const auto& r : records) bytes.insert(bytes.end(), r.begin(), r.end());
    return bytes;
}

class WarParticleDataTest : public ::testing::Test {
protected:
    // A lone zero count is a valid file without records.
    void TearDown() override { manager.LoadParticleDatas(std::vector<uint8_t>{0}); }
    WarParticleManager& manager = WarParticleManager::Instance();
};

TEST_F(WarParticleDataTest, ClipNamesMatchTheEffectNamesValueForValue) {
    for (const auto& entry : data::kEnumEntries<WarParticleType>) {
        auto clip = data::EnumFromName<ParticleAnimType>(entry.name);
        ASSERT_TRUE(clip.has_value()) << entry.name;
        EXPECT_EQ(data::EnumValue(*clip), data::EnumValue(entry.value)) << entry.name;
    }
    EXPECT_EQ(data::EnumValue(ParticleAnimType::BULLET_HARP), 41);
    EXPECT_EQ(data::EnumValue(ParticleAnimType::BULLET_BOOM_NECRO_B), 21);
    EXPECT_EQ(data::EnumName(ParticleAnimType::LEVEL_9), "LEVEL_9");
    EXPECT_EQ(data::EnumValue(WarParticleActionType::SCALE), 4);
    // 3 is a gap between FLY (2) and SCALE (4); an unnamed value yields an empty name instead of
    // an error.
    EXPECT_EQ(data::EnumName(static_cast<WarParticleActionType>(3)), "");
}

TEST_F(WarParticleDataTest, SourceTableWritesTheNineByteRecordAndLoadsBack) {
    std::vector<WarParticleData> records{WarParticleData(Row(FlyRow()))};
    auto bytes = WarParticleManager::WriteRecords(records);
    EXPECT_EQ(bytes, File({RecordBytes(7, 1, 13, 0.25f, 0, 2)}));

    manager.LoadParticleDatas(bytes);
    const auto& fly = manager.GetParticleData(WarParticleType::BULLET_ARROW_T_CAR);
    EXPECT_TRUE(fly.IsAutoDestroy);
    EXPECT_EQ(fly.MAnimType, ParticleAnimType::BULLET_ROCK);
    EXPECT_FLOAT_EQ(fly.AnimInv, 0.25f);
    EXPECT_FALSE(fly.IsAnimLoop);
    EXPECT_EQ(fly.ParticleActionType, WarParticleActionType::FLY);
    EXPECT_THROW(manager.GetParticleData(WarParticleType::UNIT_BG), std::out_of_range);
}

TEST_F(WarParticleDataTest, BadSourceTablesAreRefusedNamingTheKey) {
    struct Case {
        std::function<void(json&)> edit;
        const char* key;
        const char* record;
    };
    // A missing or mistyped infos is blamed on the outer row, while keys inside it are reported
    // under "row 2 infos".
    const Case cases[] = {
        {[](json& r) { r["type"] = "BULLET_15"; }, "\"type\"", "row 2"},
        {[](json& r) { r.erase("infos"); }, "\"infos\"", "row 2"},
        {[](json& r) { r["infos"] = "fly"; }, "\"infos\"", "row 2"},
        {[](json& r) { r["infos"]["autoDestroy"] = 2; }, "\"autoDestroy\"", "row 2 infos"},
        {[](json& r) { r["infos"]["animType"] = "ROCK"; }, "\"animType\"", "row 2 infos"},
        {[](json& r) { r["infos"].erase("animInv"); }, "\"animInv\"", "row 2 infos"},
        {[](json& r) { r["infos"]["isAnimLoop"] = "yes"; }, "\"isAnimLoop\"", "row 2 infos"},
        {[](json& r) { r["infos"]["action"] = "SPIN"; }, "\"action\"", "row 2 infos"},
    };
    for (const auto& c : cases) {
        json row = FlyRow();
        c.edit(row);
        std::string message = DataErrorOf([&] { WarParticleData record(Row(row)); });
        EXPECT_NE(message.find(std::string("Particles.json: record ") + c.record), std::string::npos)
            << message;
        EXPECT_NE(message.find(c.key), std::string::npos) << message;
    }
}

TEST_F(WarParticleDataTest, BadFilesAreRefusedAndLeaveThePreviousTable) {
    // The record that must survive: type 1 is UNIT_BG, with its loop flag set so that the lookup
    // below can recognise it.
    manager.LoadParticleDatas(File({RecordBytes(1, 0, 1, 0.0f, 1, 0)}));
    auto truncated = File({RecordBytes(2, 0, 2, 0.1f, 0, 0)});
    // Removes the action byte, the last of the nine; the type has been read by then, so the error
    // can name TARGET_LINE.
    truncated.pop_back();
    auto trailing = File({RecordBytes(2, 0, 2, 0.1f, 0, 0)});
    trailing.push_back(0);
    struct Case {
        std::vector<uint8_t> bytes;
        const char* expected;
    };
    // An unknown type leaves only the index to report. The duplicate differs in its autoDestroy
    // byte and is still refused: the type alone is the key.
    const Case cases[] = {
        {File({RecordBytes(15, 0, 1, 0.0f, 0, 0)}), "record 0: field MType: 15 is not a known value"},
        {File({RecordBytes(2, 2, 1, 0.0f, 0, 0)}), "record 0 (TARGET_LINE): field IsAutoDestroy"},
        {File({RecordBytes(2, 0, 26, 0.0f, 0, 0)}), "record 0 (TARGET_LINE): field MAnimType"},
        {File({RecordBytes(2, 0, 2, std::numeric_limits<float>::quiet_NaN(), 0, 0)}), "field AnimInv"},
        {File({RecordBytes(2, 0, 2, 0.0f, 7, 0)}), "field IsAnimLoop"},
        {File({RecordBytes(2, 0, 2, 0.0f, 0, 3)}), "field ParticleActionType: 3 is not a known value"},
        {File({RecordBytes(2, 0, 2, 0.0f, 0, 0), RecordBytes(2, 1, 2, 0.0f, 0, 0)}),
         "record 1 (TARGET_LINE): field MType: duplicate key TARGET_LINE"},
        {truncated, "record 0 (TARGET_LINE): field ParticleActionType: needs 1 bytes"},
        {trailing, "1 unexpected bytes"},
    };
    for (const auto& c : cases) {
        std::string message = DataErrorOf([&] { manager.LoadParticleDatas(c.bytes, "test/WP"); });
        EXPECT_NE(message.find("test/WP"), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        ASSERT_EQ(manager.ParticleDataCount(), 1);
        EXPECT_TRUE(manager.GetParticleData(WarParticleType::UNIT_BG).IsAnimLoop);
    }
}

TEST_F(WarParticleDataTest, LoadingFromResourcesNamesAMissingFile) {
    auto& resources = platform::Resources::Instance();
    // A copy, so it keeps the old path after SetRoot.
    const auto oldRoot = resources.Root();
    const auto root = std::filesystem::temp_directory_path() / ("wp_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "DB");
    resources.SetRoot(root);
    // The DB folder exists but holds no file yet, so this load must fail.
    std::string message = DataErrorOf([&] { manager.LoadDatas(); });
    EXPECT_NE(message.find("DB/WP"), std::string::npos) << message;

    auto bytes = File({RecordBytes(38, 1, 38, 0.05f, 0, 1), RecordBytes(28, 0, 28, 0.0f, 0, 4)});
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before LoadDatas reads them.
    std::ofstream(root / "DB" / "WP.bytes", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    manager.LoadDatas();
    EXPECT_EQ(manager.GetParticleData(WarParticleType::BE_HURTED).ParticleActionType,
              WarParticleActionType::SHAKE);
    EXPECT_EQ(manager.GetParticleData(WarParticleType::LEVEL_1).ParticleActionType,
              WarParticleActionType::SCALE);

    resources.SetRoot(oldRoot);
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace presentation
