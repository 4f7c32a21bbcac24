/*
 * Runs commander data through the same kinds of check as troops: authored rows, packed "DB/WB"
 * records, refusals, and lookup through the shared WarBaseManager. A local builder writes the
 * record bytes by hand, so reader and writer are measured against an independent layout. The last
 * test covers CommanderCharacter, whose nine byte-sized traits are read, written, copied and drawn
 * at random. That test replaces the global random seeds and position, so a test that needs
 * particular draws must set its own.
 */
#include <gtest/gtest.h>

#include "DataFixtures.h"
#include "core/MyRandom.h"
#include "data/CommanderCharacter.h"
#include "data/WarBaseData.h"
#include "data/WarBaseManager.h"

using data::CommanderCharacter;
using data::TroopType;
using data::WarBaseData;
using data::WarBaseManager;
using fixtures::Bytes;
using fixtures::ExpectDataError;
using fixtures::Row;

namespace {

struct CommanderBytes {
    // The key of CMD_GLADIATOR_1. Tests that put two commanders in one file must change it on one
    // of them, because duplicate keys are refused.
    int mType = 151;
    int levels = 9;
    int bType = 3;
    int money = 1;

    // Starts like a troop record with name, key, level count and blocks, but after the bullet type
    // come only a money byte and the size. It has no favourites, preferences or colour.
    std::vector<uint8_t> Build() const {
        Bytes b;
        b.str("GL").u8(mType).u8(levels);
        for (int k = 0; k < levels; ++k)
            b.i32(1000 + k).i32(30).i32(100).i32(950).i32(80).i32(40).u8(3).u8(4).u8(1).u8(0);
        b.u8(bType).u8(money).f32(1.5f);
        return b.v;
    }
};

std::vector<uint8_t> File(std::initializer_list<std::vector<uint8_t>> records) {
    Bytes b;
    b.u8(static_cast<int>(records.size()));
    for (const auto& r : records) b.append(r);
    return b.v;
}

}  // namespace

TEST(WarBaseDataTest, SourceConstructorReadsEveryKeyAndLevelsLikeTroops) {
    const WarBaseData cmd(TroopType::CMD_GLADIATOR_1, Row(fixtures::CommanderRow(), "commanders.json", "1"));
    EXPECT_EQ(cmd.Name, "GLADIATOR");
    EXPECT_EQ(cmd.MType, TroopType::CMD_GLADIATOR_1);
    ASSERT_EQ(cmd.BaseAttrForLevel.size(), 9u);
    // 1157 is what a start of 1000 reaches at level 3 under the troops' growth: 1000, 1050, 1102,
    // 1157. Likewise an attack of 30 reaches 45 at level 8, while defense stays flat.
    EXPECT_EQ(cmd.BaseAttrForLevel[3].Live, 1157);
    EXPECT_EQ(cmd.BaseAttrForLevel[8].Attack, 45);
    EXPECT_EQ(cmd.BaseAttrForLevel[8].Defense, 100);
    EXPECT_EQ(cmd.Money, WarBaseData::MoneyType::DIAMONDS);
    EXPECT_FLOAT_EQ(cmd.BgSize, 1.5f);
}

TEST(WarBaseDataTest, SourceConstructorRefusals) {
    struct Case {
        const char* key;
        nlohmann::json value;
    };
    const Case cases[] = {{"bulletType", "ROCKET"}, {"moneyType", 256}, {"moneyType", -1}, {"hitSpeed", 999}};
    for (const auto& c : cases) {
        auto json = fixtures::CommanderRow();
        json[c.key] = c.value;
        SCOPED_TRACE(c.key);
        // The file name and record label are whatever the caller gave to Row, and both must turn
        // up in the message beside the key.
        ExpectDataError(
            [&] { WarBaseData(TroopType::CMD_GLADIATOR_1, Row(json, "commanders.json", "4 (X)")); },
            {"commanders.json", "4 (X)", c.key});
    }
}

TEST(WarBaseDataTest, FileRoundTripKeepsAnyMoneyByte) {
    CommanderBytes odd;
    odd.mType = 152;
    // The money byte passes through unchanged, unlike the bullet type, where an unknown number is
    // refused. Rejecting or normalising it would break the byte comparison below.
    odd.money = 7;
    const auto bytes = File({CommanderBytes{}.Build(), odd.Build()});
    const auto records = WarBaseManager::ReadRecords(bytes, "DB/WB");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].BaseAttrForLevel[8].Live, 1008);
    EXPECT_EQ(records[0].BType, data::BulletType::NORMAL_SINGLE_ARROW_CMD_R);
    EXPECT_EQ(data::EnumValue(records[1].Money), 7);
    EXPECT_EQ(WarBaseManager::WriteRecords(records), bytes);

    const std::vector<WarBaseData> authored{
        WarBaseData(TroopType::CMD_HARP_1, Row(fixtures::CommanderRow()))};
    const auto built = WarBaseManager::WriteRecords(authored);
    EXPECT_EQ(WarBaseManager::WriteRecords(WarBaseManager::ReadRecords(built, "DB/WB")), built);
}

TEST(WarBaseDataTest, ReaderRefusals) {
    CommanderBytes troopKey;
    // 1 is a valid troop key (SWORD), so this is the mirror image of feeding a commander key to
    // the troop reader.
    troopKey.mType = 1;
    CommanderBytes oneLevel;
    oneLevel.levels = 1;
    CommanderBytes badBullet;
    badBullet.bType = 200;
    ExpectDataError([&] { WarBaseManager::ReadRecords(File({troopKey.Build()}), "DB/WB"); },
                    {"DB/WB", "record 0", "MType", "not a commander kind"});
    ExpectDataError([&] { WarBaseManager::ReadRecords(File({oneLevel.Build()}), "DB/WB"); },
                    {"DB/WB", "record 0 (CMD_GLADIATOR_1)", "level count"});
    ExpectDataError([&] { WarBaseManager::ReadRecords(File({badBullet.Build()}), "DB/WB"); },
                    {"DB/WB", "record 0 (CMD_GLADIATOR_1)", "BType", "200"});
    ExpectDataError(
        [&] {
            WarBaseManager::ReadRecords(File({CommanderBytes{}.Build(), CommanderBytes{}.Build()}), "DB/WB");
        },
        {"DB/WB", "record 1 (CMD_GLADIATOR_1)", "duplicate"});
}

TEST(WarBaseManagerTest, ForgivingLookupAndCommanderOrder) {
    CommanderBytes harp;
    harp.mType = 162;
    auto& manager = WarBaseManager::Instance();
    // Key 162 stands before key 151 in the file, so the list checked below shows file order and
    // not key order.
    manager.LoadDatas(File({harp.Build(), CommanderBytes{}.Build()}));
    ASSERT_EQ(manager.CommanderTypeList().size, 2);
    EXPECT_EQ(manager.CommanderTypeList()[0], TroopType::CMD_HARP_1);
    EXPECT_EQ(manager.CommanderTypeList()[1], TroopType::CMD_GLADIATOR_1);
    ASSERT_NE(manager.GetWarBaseDataByType(TroopType::CMD_HARP_1), nullptr);
    // A commander that was not loaded and a kind that is no commander at all both give nullptr, so
    // callers need a null check but no check of the kind.
    EXPECT_EQ(manager.GetWarBaseDataByType(TroopType::CMD_WITCH_1), nullptr);
    EXPECT_EQ(manager.GetWarBaseDataByType(TroopType::SWORD), nullptr);
}

TEST(CommanderCharacterTest, RoundTripCopyAndNineOrderedDraws) {
    // Seven of the nine bytes equal their own position, which exposes a field read from the wrong
    // place. 200 and 255 also check that the traits are unsigned.
    const auto bytes = Bytes{}.u8(0).u8(1).u8(2).u8(3).u8(200).u8(5).u8(6).u8(7).u8(255).v;
    core::BinaryReader reader(bytes, "character");
    const CommanderCharacter read(reader);
    EXPECT_EQ(read.Bravery, 2);
    EXPECT_EQ(read.Discipline, 200);
    EXPECT_EQ(read.LongRangePref, 255);
    core::BinaryWriter writer;
    read.Serialize(writer);
    EXPECT_EQ(writer.Bytes(), bytes);

    CommanderCharacter copy;
    // Makes the two objects differ before the copy. Despite its name, CopyTo fills the object it
    // is called on from its argument; here the argument is const and stays as it was.
    copy.Charm = 99;
    copy.CopyTo(read);
    EXPECT_EQ(copy, read);

    // Range(0, 255) is value mod 256; the draws start after the reset position.
    const std::vector<int32_t> seeds = {0, 999, 500, 250, 750, 1, 998, 333, 666, 100, 900, 42, 7};
    core::MyRandom::SetSeeds(seeds);
    // The position moves forward before each draw, so after a reset to 2 the first value used is
    // seeds[3], which is 250. Nine draws end at position 11, and the last seed, 7, is not touched.
    core::MyRandom::ResetIndex(2);
    CommanderCharacter drawn;
    drawn.RandomResetAll();
    EXPECT_EQ(core::MyRandom::Index(), 11);
    // Listed in draw order, which has to stay fixed for a given seed list to produce the same
    // character. The second draw, for instance, is 750 mod 256 = 238, and the fourth is 998 mod
    // 256 = 230.
    const std::vector<int32_t> got = {
        drawn.DefensePreference, drawn.Impulsiveness, drawn.Bravery,   drawn.Greed,        drawn.Discipline,
        drawn.Determination,     drawn.Charm,         drawn.Adventure, drawn.LongRangePref};
    EXPECT_EQ(got, (std::vector<int32_t>{250, 238, 1, 230, 77, 154, 100, 132, 42}));
}
