/*
 * Checks the stateless battle helpers: drawing a random direction, turning ticks into seconds and
 * clock text, building a squad name, and storing text. Only the direction test touches shared
 * state, the global random table, so it sets both seeds and index before drawing. The string tests
 * go from exact bytes to full round trips and then to malformed input, which must end in a
 * DataError.
 */
#include "battle/WarUtils.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/DataError.h"
#include "core/MyRandom.h"

namespace battle {
namespace {

TEST(WarUtilsDirections, RandomOrientationKeyDrawsRowSignThenColumnSign) {
    // Range(-1, 1) maps a value v to -1 + v % 3: the draws after index 0 give -1 then 1.
    const int32_t seeds[] = {500, 0, 2, 4};
    core::MyRandom::SetSeeds(seeds);
    core::MyRandom::ResetIndex(0);
    // The key is row * 10 + column, so a row of -1 and a column of 1 give -10 + 1 = -9.
    EXPECT_EQ(WarUtils::GetRandomOrientationkey(), -9);
    EXPECT_EQ(core::MyRandom::Index(), 2);
    // 4 gives 0 for the row; the column draw wraps to the start, 500 giving 1.
    EXPECT_EQ(WarUtils::GetRandomOrientationkey(), 1);
    EXPECT_EQ(core::MyRandom::Index(), 0);
}

// ---- Time ----

TEST(WarUtilsTime, TicksRoundUpToWholeSeconds) {
    struct Case {
        int32_t ticks, secs;
    };
    // Five ticks make a second and a started second counts in full, so 6 ticks give 2. Rounding is
    // upwards for negatives too: -6 / 5 is -1.2, which becomes -1.
    const Case cases[] = {{0, 0},      {1, 1},      {4, 1},      {5, 1},  {6, 2},  {10, 2},
                          {1049, 210}, {1050, 210}, {1051, 211}, {-1, 0}, {-6, -1}};
    for (const auto& c : cases) EXPECT_EQ(WarUtils::ConvertTicksToSecs(c.ticks), c.secs) << c.ticks;
}

TEST(WarUtilsTime, TimeStringsPadTheSeconds) {
    struct Case {
        int32_t secs;
        const char* text;
    };
    // Minutes are neither padded nor carried into hours, hence 100:01 for 6001 seconds.
    const Case cases[] = {{210, "3:30"}, {65, "1:05"},   {0, "0:00"},
                          {59, "0:59"},  {600, "10:00"}, {6001, "100:01"}};
    for (const auto& c : cases) EXPECT_EQ(WarUtils::GetTimeStrFromTotalSecs(c.secs), c.text);
    EXPECT_EQ(WarUtils::GetTimeStrFromTicks(1050), "3:30");
    EXPECT_EQ(WarUtils::GetTimeStrFromTicks(1), "0:01");
    EXPECT_EQ(WarUtils::GetTimeStrFromTicks(301), "1:01");
}

TEST(WarUtilsTime, HalfTickTruncatesThenAddsOne) {
    struct Case {
        int32_t tick, half;
    };
    // Division drops the fraction towards zero before one is added: -3 / 2 is -1, giving 0.
    const Case cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 2}, {10, 6}, {-1, 1}, {-3, 0}};
    for (const auto& c : cases) EXPECT_EQ(WarUtils::CalHalfTick(c.tick), c.half) << c.tick;
}

TEST(WarUtilsText, SquadNameJoinsTheLocalisedUnitNameAndSuffixInTheLocalisedFormat) {
    auto localise = [](std::string_view key) {
        if (key == "CENTURY") return std::string("Centurie");
        if (key == WarUtils::SQUAD_NAME_FORMAT) return std::string(key);
        return "<" + std::string(key) + ">";
    };
    EXPECT_EQ(WarUtils::GetSquadName("Swordsmen", localise), "<Swordsmen> Centurie");
    // This format has no space, which proves that the separator comes from the localised format
    // and not from the code.
    auto joined = [&](std::string_view key) {
        return key == WarUtils::SQUAD_NAME_FORMAT ? std::string("{0}{1}") : localise(key);
    };
    EXPECT_EQ(WarUtils::GetSquadName("Swordsmen", joined), "<Swordsmen>Centurie");
}

// ---- Strings ----

TEST(WarUtilsStrings, SerializedLayout) {
    core::BinaryWriter empty;
    WarUtils::SerializeString(empty, "");
    EXPECT_EQ(empty.Bytes(), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));

    core::BinaryWriter ab;
    WarUtils::SerializeString(ab, "ab");
    // The count is in bytes, not characters, and is stored low byte first; each letter then takes
    // two bytes, also low byte first.
    EXPECT_EQ(ab.Bytes(), (std::vector<uint8_t>{0x04, 0x00, 0x00, 0x00, 0x61, 0x00, 0x62, 0x00}));
    EXPECT_EQ(WarUtils::GetBytesFromString("ab"), (std::vector<uint8_t>{0x61, 0x00, 0x62, 0x00}));
    EXPECT_TRUE(WarUtils::GetBytesFromString("").empty());
}

TEST(WarUtilsStrings, RoundTripsThroughRecordsAndRawBytes) {
    const std::string texts[] = {"", "Swordsmen", "\xE5\x8D\x81\xE5\xAD\x97\xE5\x86\x9B",
                                 "clef \xF0\x9D\x84\x9E"};
    core::BinaryWriter writer;
    for (const auto& text : texts) WarUtils::SerializeString(writer, text);
    // The reader walks the records in the order written, so one wrong count would throw off those
    // after it.
    core::BinaryReader reader(writer.Bytes(), "test");
    for (const auto& text : texts) {
        EXPECT_EQ(WarUtils::DeserializeBytesToString(reader, "name"), text);
        EXPECT_EQ(WarUtils::GetStringFromBytes(WarUtils::GetBytesFromString(text)), text);
    }
    EXPECT_TRUE(reader.AtEnd());
    // A character outside the basic plane takes two code units, four bytes.
    EXPECT_EQ(WarUtils::GetBytesFromString("\xF0\x9D\x84\x9E").size(), 4u);
}

TEST(WarUtilsStrings, ZeroCountReadsEmptyAndBadCountsThrow) {
    const std::vector<uint8_t> zero{0, 0, 0, 0, 0x61, 0x00};
    core::BinaryReader zeroReader(zero, "test");
    EXPECT_EQ(WarUtils::DeserializeBytesToString(zeroReader, "name"), "");
    // Only the four count bytes are consumed; the bytes behind them belong to the next record.
    EXPECT_EQ(zeroReader.Position(), 4u);

    // All three announced bytes are present, so the odd count alone causes the error.
    const std::vector<uint8_t> odd{3, 0, 0, 0, 0x61, 0x00, 0x62};
    core::BinaryReader oddReader(odd, "DB/N");
    try {
        WarUtils::DeserializeBytesToString(oddReader, "opponent name");
        FAIL() << "an odd byte count was accepted";
    } catch (const core::DataError& e) {
        // The message must name both the source and the field, so that a bad record can be found.
        EXPECT_NE(std::string(e.what()).find("DB/N"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("opponent name"), std::string::npos) << e.what();
    }

    // The count is even but announces eight bytes where two remain.
    const std::vector<uint8_t> tooLong{8, 0, 0, 0, 0x61, 0x00};
    core::BinaryReader longReader(tooLong, "test");
    EXPECT_THROW(WarUtils::DeserializeBytesToString(longReader, "name"), core::DataError);

    const uint8_t oddBytes[] = {0x61, 0x00, 0x62};
    EXPECT_THROW(WarUtils::GetStringFromBytes(oddBytes), core::DataError);
}

}  // namespace
}  // namespace battle
