/*
 * Checks how troop records move between authored JSON rows, in-memory TroopData and the packed
 * bytes of "DB/TI". Local helpers build those byte images field by field, so the tests compare
 * readers and writers against a layout spelled out here rather than against each other alone. Most
 * failure tests start from a valid row or record, change one thing, and require the error text to
 * name the place. The manager tests load through a shared singleton, so its tables outlive the
 * test that loaded them. The last test pins the integer arithmetic of the composite fight power.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <filesystem>
#include <stdexcept>

#include "DataFixtures.h"
#include "data/FightPowerUtils.h"
#include "data/TroopData.h"
#include "data/TroopsManager.h"
#include "platform/Resources.h"

using data::TroopAttribute;
using data::TroopData;
using data::TroopsManager;
using data::TroopType;
using fixtures::Bytes;
using fixtures::ExpectDataError;
using fixtures::Row;

namespace {

// Gives field i the value base + i, so all ten fields differ and an operator that mixes up two
// fields yields a wrong number.
TroopAttribute Sample(int32_t base) {
    return {base, base + 1, base + 2, base + 3, base + 4, base + 5, base + 6, base + 7, base + 8, base + 9};
}

// Lists the fields in the order Sample fills them. The index arithmetic in the sum test depends on
// the two orders matching.
std::array<int32_t, 10> Fields(const TroopAttribute& a) {
    return {a.Live,      a.Attack,       a.Defense,        a.HitRate,     a.CriticalChance,
            a.DodgeRate, a.TicksPerGrid, a.AttackInterval, a.AttackRange, a.BulletRange};
}

// Six 4-byte integers followed by four single bytes, 28 bytes in all. The negative defense shows
// that the wide fields are signed, while ticksPerGrid can go up to 255 because it is written as
// one byte.
Bytes AttributeBlock(int32_t live, int32_t attack, int ticksPerGrid) {
    return std::move(
        Bytes{}.i32(live).i32(attack).i32(-5).i32(900).i32(30).i32(20).u8(ticksPerGrid).u8(5).u8(1).u8(0));
}

// One "DB/TI" record; the defaults make a valid SWORD.
struct TroopBytes {
    int mType = 1;
    // Drives both the count byte and the number of blocks written, so a changed value still gives
    // a self-consistent record that only a check for exactly nine levels can refuse.
    int levels = 9;
    int bType = 1;
    std::vector<int> favourites = {4, 5};
    std::vector<int> prefs = {1, 0, 0, 0, 1, 1, 0, 0};
    int color = 1;
    int bgType = 24;

    // Writes the fields in file order, with each list preceded by its length in one byte. The
    // lengths come from the vectors, so a test can shorten a list without leaving the count out of
    // step with the data.
    std::vector<uint8_t> Build() const {
        Bytes b;
        b.str("SW").u8(mType).u8(levels);
        // Level k gets Live 100 + k and Attack 10 + k, which makes levels distinguishable after
        // reading: level 8 must come back with Live 108.
        for (int k = 0; k < levels; ++k) b.append(AttributeBlock(100 + k, 10 + k, 200).v);
        b.u8(bType).u8(static_cast<int>(favourites.size()));
        for (int f : favourites) b.u8(f);
        b.u8(static_cast<int>(prefs.size()));
        for (int p : prefs) b.u8(p);
        // The 4-byte float comes last, so cutting the final byte of a file damages BgSize and
        // leaves every earlier field whole.
        b.u8(color).u8(bgType).f32(2.2f);
        return b.v;
    }
};

// A negative count means "use the real number of records". An explicit count lets a test claim
// more records than follow.
std::vector<uint8_t> File(std::initializer_list<std::vector<uint8_t>> records, int count = -1) {
    Bytes b;
    b.u8(count < 0 ? static_cast<int>(records.size()) : count);
    for (const auto& r : records) b.append(r);
    return b.v;
}

}  // namespace

TEST(TroopAttributeTest, SumAndDifferenceAreFieldwiseAndWrapIn32Bits) {
    const TroopAttribute a = Sample(10);
    const TroopAttribute b = Sample(1000);
    const auto sum = Fields(a + b);
    const auto diff = Fields(b - a);
    for (size_t i = 0; i < 10; ++i) {
        // Field i is 10 + i in one operand and 1000 + i in the other, so the sum is 1010 + 2i
        // while the difference is 990 for every field.
        EXPECT_EQ(sum[i], 1010 + 2 * static_cast<int32_t>(i)) << "field " << i;
        EXPECT_EQ(diff[i], 990) << "field " << i;
    }
    // Signed overflow is undefined in C++, so the operators cannot rely on plain int32_t
    // arithmetic for these results. One step past INT32_MAX must land on INT32_MIN, and one step
    // below INT32_MIN on INT32_MAX.
    TroopAttribute top = Sample(0);
    top.Live = INT32_MAX;
    top.Attack = INT32_MIN;
    TroopAttribute one;
    one.Live = 1;
    one.Attack = 1;
    EXPECT_EQ((top + one).Live, INT32_MIN);
    EXPECT_EQ((top - one).Attack, INT32_MAX);

    top.ResetAll();
    EXPECT_EQ(top, TroopAttribute{});
}

TEST(TroopAttributeTest, BlockRoundTripsAndReadsByteFieldsUnsigned) {
    // 200 has the top bit of its byte set. Read as a signed byte it would become -56, so this
    // value tells the two readings apart.
    const auto bytes = AttributeBlock(1000, 30, 200).v;
    ASSERT_EQ(bytes.size(), 28u);
    core::BinaryReader reader(bytes, "block");
    TroopAttribute a;
    a.LoadDatas(reader);
    EXPECT_EQ(a.Live, 1000);
    EXPECT_EQ(a.Defense, -5);
    EXPECT_EQ(a.TicksPerGrid, 200);
    EXPECT_EQ(a.AttackInterval, 5);
    // Writing the loaded block must reproduce the input exactly, which also covers the fields not
    // checked one by one above.
    core::BinaryWriter writer;
    a.Serialize(writer);
    EXPECT_EQ(writer.Bytes(), bytes);
}

TEST(TroopAttributeTest, SerializeRefusesByteFieldsOutside0To255) {
    // The nearest values on either side of the byte range. Cut down to one byte they would
    // silently turn into 0 and 255, so the writer has to throw and name the field instead.
    for (int32_t bad : {256, -1}) {
        TroopAttribute a;
        a.AttackRange = bad;
        core::BinaryWriter writer;
        ExpectDataError([&] { a.Serialize(writer); }, {"AttackRange"});
    }
}

TEST(TroopDataTest, LoadBaseAttrCompoundsInFloatAndRoundsHalfToEven) {
    struct Case {
        const char* key;
        int32_t level0;
        std::array<int32_t, 9> expected;
    };
    // The expected values fit growth of 5 percent on the previous level after it was rounded. 10
    // gives 10.5, which rounds to the even 10, so it never grows; 1050 gives 1102.5 and then 1102.
    // 30 gives 31 rather than 32, because the float nearest 1.05 lies slightly below it and the
    // product falls just short of 31.5. Doubles, half-up rounding or compounding unrounded values
    // would break some of these rows.
    const Case cases[] = {
        {"hitpoints", 100, {100, 105, 110, 115, 121, 127, 133, 140, 147}},
        {"hitpoints", 10, {10, 10, 10, 10, 10, 10, 10, 10, 10}},
        {"hitpoints", 1000, {1000, 1050, 1102, 1157, 1215, 1276, 1340, 1407, 1477}},
        {"attack", 30, {30, 31, 33, 35, 37, 39, 41, 43, 45}},
        {"attack", 100, {100, 105, 110, 115, 121, 127, 133, 140, 147}},
    };
    for (const auto& c : cases) {
        // A fresh row for each case keeps one case's override from leaking into the next.
        auto json = fixtures::TroopRow();
        json[c.key] = c.level0;
        const auto levels = TroopData::LoadBaseAttr(Row(json));
        ASSERT_EQ(levels.size(), 9u);
        for (size_t k = 0; k < 9; ++k) {
            // The key is wrapped in std::string because comparing two const char pointers would
            // compare addresses, not text.
            const int32_t got = std::string(c.key) == "hitpoints" ? levels[k].Live : levels[k].Attack;
            EXPECT_EQ(got, c.expected[k]) << c.key << " " << c.level0 << " level " << k;
            // Everything but Live and Attack stays at level 0's value.
            EXPECT_EQ(levels[k].Defense, 50);
            EXPECT_EQ(levels[k].TicksPerGrid, 4);
            EXPECT_EQ(levels[k].AttackInterval, 5);
        }
    }
}

TEST(TroopDataTest, SourceConstructorReadsEveryKey) {
    auto json = fixtures::TroopRow();
    // The row's bgSize is not stored as it stands: 3 yields UNIT_BG_B with a size of 2.2, and 1
    // yields UNIT_BG with a size of 1.
    json["bgSize"] = 3;
    const TroopData troop(TroopType::SWORD, Row(json));
    EXPECT_EQ(troop.Name, "SWORD_NAME");
    EXPECT_EQ(troop.MType, TroopType::SWORD);
    EXPECT_EQ(troop.BaseAttrForLevel[0].HitRate, 900);
    EXPECT_EQ(troop.BaseAttrForLevel[0].DodgeRate, 20);
    EXPECT_EQ(troop.BaseAttrForLevel[0].AttackRange, 1);
    // Asserted rather than expected, because the next lines index the list and must not run on a
    // shorter one.
    ASSERT_EQ(troop.FavoriteTargetList.size, 2);
    EXPECT_EQ(troop.FavoriteTargetList[0], TroopType::LONG_BOW);
    EXPECT_EQ(troop.FavoriteTargetList[1], TroopType::CROSS_BOW);
    EXPECT_EQ(troop.FormationPref, (std::array<int32_t, 8>{1, 0, 0, 0, 1, 1, 0, 0}));
    EXPECT_EQ(troop.MainColor, data::TroopColorType::RED);
    EXPECT_EQ(troop.BgType, data::WarParticleType::UNIT_BG_B);
    EXPECT_FLOAT_EQ(troop.BgSize, 2.2f);

    json["bgSize"] = 1;
    json["favorite"] = "";
    const TroopData plain(TroopType::SWORD, Row(json));
    EXPECT_EQ(plain.BgType, data::WarParticleType::UNIT_BG);
    EXPECT_EQ(plain.BgSize, 1.0f);
    EXPECT_EQ(plain.FavoriteTargetList.size, 0);
}

TEST(TroopDataTest, SourceConstructorRefusesBadValuesNamingFileRecordAndKey) {
    struct Case {
        const char* key;
        nlohmann::json value;
    };
    // Several cases sit right at a limit. 8 is one past the last index of the eight-entry
    // FormationPref, and 256 and -1 are just outside a byte. 2100000000 still fits in an int32_t,
    // but 5 percent growth takes the next level to 2205000000, above the maximum of 2147483647, so
    // the overflow has to be caught while the levels are computed.
    const Case cases[] = {
        {"bulletType", "NO_SUCH_BULLET"},
        {"favorite", "SWORD;PIKE"},
        {"color", "ORANGE"},
        {"formationPref", "0;8"},
        {"formationPref", "-1"},
        {"movementSpeed", 256},
        {"bulletRadius", -1},
        {"hitpoints", 2100000000},
        {"attack", "ten"},
    };
    for (const auto& c : cases) {
        auto json = fixtures::TroopRow();
        json[c.key] = c.value;
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
        // The key is expected inside quotation marks, so a longer key that merely contains it does
        // not satisfy the check.
        ExpectDataError([&] { TroopData(TroopType::SWORD, Row(json)); },
                        {"troops.json", "1 (SWORD)", std::string("\"") + c.key + "\""});
    }
    // The table above can only replace values, so the absent key needs its own case. It must be
    // reported as missing, not read as zero.
    auto json = fixtures::TroopRow();
    json.erase("dodgeChance");
    ExpectDataError([&] { TroopData(TroopType::SWORD, Row(json)); }, {"\"dodgeChance\"", "missing"});
}

TEST(TroopDataTest, RecordRoundTripsThroughTheFileLayout) {
    // These bytes come from the helper, not from WriteRecords, so a mistake made alike in reader
    // and writer would still show.
    const auto bytes = File({TroopBytes{}.Build()});
    const auto records = TroopsManager::ReadRecords(bytes, "DB/TI");
    ASSERT_EQ(records.size(), 1u);
    const TroopData& troop = records[0];
    EXPECT_EQ(troop.Name, "SW");
    EXPECT_EQ(troop.MType, TroopType::SWORD);
    ASSERT_EQ(troop.BaseAttrForLevel.size(), 9u);
    EXPECT_EQ(troop.BaseAttrForLevel[8].Live, 108);
    EXPECT_EQ(troop.BaseAttrForLevel[8].TicksPerGrid, 200);
    EXPECT_EQ(troop.BType, data::BulletType::NORMAL_SINGLE_ARROW_T_BOW);
    EXPECT_EQ(troop.FavoriteTargetList.size, 2);
    EXPECT_EQ(troop.FormationPref[4], 1);
    EXPECT_EQ(troop.BgType, data::WarParticleType::UNIT_BG_B);
    EXPECT_EQ(TroopsManager::WriteRecords(records), bytes);

    // And from an authored row: written, read back, written again, byte for byte.
    const std::vector<TroopData> authored{TroopData(TroopType::LONG_BOW, Row(fixtures::TroopRow()))};
    // No hand-built bytes exist for the authored row. The check is that writing, reading and
    // writing again changes nothing, so no field may lose precision or range on the way.
    const auto built = TroopsManager::WriteRecords(authored);
    EXPECT_EQ(TroopsManager::WriteRecords(TroopsManager::ReadRecords(built, "DB/TI")), built);
}

TEST(TroopDataTest, ReaderRefusesBadFilesNamingFileRecordAndField) {
    const auto good = TroopBytes{}.Build();
    TroopBytes commanderKey;
    // 151 is a real key of the same enum, but it belongs to a commander, so being a known value is
    // not enough for the troop reader.
    commanderKey.mType = 151;
    TroopBytes eightLevels;
    eightLevels.levels = 8;
    TroopBytes sevenPrefs;
    // The count byte drops to 7 together with the data. The record is refused for its count, not
    // for running out of bytes.
    sevenPrefs.prefs.pop_back();
    TroopBytes badBullet;
    badBullet.bType = 99;
    TroopBytes badFavourite;
    badFavourite.favourites = {4, 77};
    TroopBytes badColor;
    badColor.color = 9;
    TroopBytes dagger;
    dagger.mType = 2;
    auto truncated = File({good});
    truncated.pop_back();

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::vector<std::string_view> parts;
    };
    // Messages carry the kind in parentheses once MType has been read and accepted, so the
    // commander case expects only "record 0". In the duplicate case a different troop stands
    // between the two equal ones, which shows that the check covers all earlier records and
    // reports the first holder's index.
    const std::vector<Case> cases = {
        {"commander key", File({commanderKey.Build()}), {"record 0", "MType", "not a troop kind"}},
        {"8 levels", File({eightLevels.Build()}), {"record 0 (SWORD)", "level count"}},
        {"7 preferences", File({sevenPrefs.Build()}), {"record 0 (SWORD)", "preference count"}},
        {"unknown bullet", File({badBullet.Build()}), {"record 0 (SWORD)", "BType", "99"}},
        {"unknown favourite", File({badFavourite.Build()}), {"FavoriteTargetList", "77"}},
        {"unknown colour", File({badColor.Build()}), {"MainColor"}},
        {"duplicate key", File({good, dagger.Build(), good}), {"record 2 (SWORD)", "duplicate", "record 0"}},
        {"trailing byte", Bytes{}.append(File({good})).u8(0).v, {"1 unexpected bytes"}},
        {"truncated", truncated, {"record 0 (SWORD)", "BgSize"}},
        // 200 is 200 records, not -56: the reader looks for the second one.
        {"count 200", File({good}, 200), {"record 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A hand-written try block is used because each message is searched for the file name and
        // several parts. An exception of another type is not caught here and fails the test.
        try {
            TroopsManager::ReadRecords(c.bytes, "DB/TI");
            ADD_FAILURE() << "accepted";
        } catch (const core::DataError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("DB/TI"), std::string::npos) << message;
            for (auto part : c.parts)
                EXPECT_NE(message.find(part), std::string::npos) << part << " in " << message;
        }
    }
}

TEST(TroopDataTest, WriterRefusesDuplicatesAndUnwritableFieldsNamingTheRecord) {
    std::vector<TroopData> records{TroopData(TroopType::SWORD, Row(fixtures::TroopRow())),
                                   TroopData(TroopType::SWORD, Row(fixtures::TroopRow()))};
    ExpectDataError([&] { TroopsManager::WriteRecords(records); },
                    {"DB/TI", "record 1 (SWORD)", "duplicate"});
    // With the duplicate gone, the only thing left to refuse is the preference set on the next
    // line, which does not fit in one byte.
    records.pop_back();
    records[0].FormationPref[3] = 300;
    ExpectDataError([&] { TroopsManager::WriteRecords(records); },
                    {"DB/TI", "record 0 (SWORD)", "FormationPref"});
}

TEST(TroopsManagerTest, LoadsTablesInFileOrderAndKeepsThemOnABadReload) {
    TroopBytes dagger;
    dagger.mType = 2;
    // The instance is shared by the whole test process, so this test loads its own tables first
    // and assumes nothing about earlier contents.
    auto& manager = TroopsManager::Instance();
    // DAGGER has the higher key but comes first in the file, so the list order checked below
    // cannot come from sorting by key.
    manager.LoadDatas(File({dagger.Build(), TroopBytes{}.Build()}));
    ASSERT_EQ(manager.TroopTypeList().size, 2);
    EXPECT_EQ(manager.TroopTypeList()[0], TroopType::DAGGER);
    EXPECT_EQ(manager.TroopTypeList()[1], TroopType::SWORD);
    ASSERT_NE(manager.GetTroopDataByType(TroopType::SWORD), nullptr);
    EXPECT_EQ(manager.GetTroopDataByType(TroopType::SWORD)->MType, TroopType::SWORD);
    EXPECT_EQ(manager.GetTroopDataByType(TroopType::CATAPULT), nullptr);

    // The second record is bad: nothing of the new file may replace the loaded tables.
    TroopBytes bad;
    bad.levels = 1;
    // The first record is valid, so the failure comes after part of the new file has been parsed.
    // The new file has no DAGGER, which makes the DAGGER lookup below proof that the old tables
    // are still in place.
    EXPECT_THROW(manager.LoadDatas(File({TroopBytes{}.Build(), bad.Build()})), core::DataError);
    EXPECT_EQ(manager.TroopTypeList().size, 2);
    EXPECT_NE(manager.GetTroopDataByType(TroopType::DAGGER), nullptr);

    // Zero records is a valid file, not an error. It replaces the old tables with empty ones.
    manager.LoadDatas(File({}));
    EXPECT_EQ(manager.TroopTypeList().size, 0);
    EXPECT_EQ(manager.GetTroopDataByType(TroopType::SWORD), nullptr);
}

TEST(TroopsManagerTest, MissingFileIsADataErrorNamingThePath) {
    auto& resources = platform::Resources::Instance();
    // The root is process-wide state, so it is saved here and put back at the end for the tests
    // that follow.
    const auto saved = resources.Root();
    resources.SetRoot(std::filesystem::temp_directory_path() / "no-such-game-resources");
    ExpectDataError([] { TroopsManager::Instance().LoadDatas(); }, {"DB/TI", "TI.bytes"});
    resources.SetRoot(saved);
}

TEST(FightPowerUtilsTest, CompositeWrapsIn32BitsAndTruncatesTowardZero) {
    struct Case {
        int32_t atk, def, live, range, ticks, expected;
    };
    // The product of the first four inputs wraps to 32 bits before it is divided by ticks and then
    // by 1000. A wider intermediate would change the third and fourth rows: the fourth would give
    // a large positive number instead of 0.
    const Case cases[] = {
        {10, 20, 30, 2, 3, 4},              // 12000 / 3 / 1000
        {7, 1, 1000, 1, 2, 3},              // 3500 / 1000 truncates
        {50000, 50000, 1, 1, 1, -1794967},  // 2.5e9 wraps to -1794967296; truncates toward zero
        {65536, 65536, 3, 1, 1, 0},         // 2^32 wraps to 0
        {-300, 10, 10, 1, 7, -4},           // -30000 / 7 = -4285, then -4
    };
    for (const auto& c : cases)
        EXPECT_EQ(data::FightPowerUtils::CalCompositeFightPower(c.atk, c.def, c.live, c.range, c.ticks),
                  c.expected)
            << c.atk << " " << c.def << " " << c.live;
    // Zero ticks would be an integer division by zero, which is undefined in C++, so it has to be
    // turned into an exception first.
    EXPECT_THROW(data::FightPowerUtils::CalCompositeFightPower(1, 1, 1, 1, 0), std::invalid_argument);
}
