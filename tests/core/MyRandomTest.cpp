/*
 * Checks a generator that replays a fixed table of numbers from 0 to 999 instead of computing
 * them. Two cursors, one for battle and one for presentation, walk the same table independently.
 * Each moves forward first, then reads, and wraps at the end. Booleans and ranges are derived from
 * the drawn number, so their results can be worked out by hand. The table is static and is
 * replaced by SetSeeds or by LoadSeeds, which reads a binary resource.
 */
#include "core/MyRandom.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/BinaryWriter.h"
#include "core/DataError.h"
#include "platform/Resources.h"

namespace core {
namespace {

class MyRandomTest : public ::testing::Test {
protected:
    void Table(std::vector<int32_t> values) {
        // Table and cursors are static and keep their values from one test to the next, so all
        // three are set. With the cursors at 0, the first draw returns the second entry.
        MyRandom::SetSeeds(values);
        MyRandom::ResetIndex(0);
        MyRandom::ResetPresentationIndex(0);
    }
};

TEST_F(MyRandomTest, GetValueAdvancesBeforeReadingAndWraps) {
    Table({10, 700, 499});
    std::vector<int32_t> values;
    for (int i = 0; i < 4; ++i) values.push_back(MyRandom::GetValue());
    // Four draws from three entries read positions 1, 2, 0 and 1.
    EXPECT_EQ(values, (std::vector<int32_t>{700, 499, 10, 700}));

    MyRandom::ResetIndex(1);
    EXPECT_FALSE(MyRandom::GetBoolean());  // 499
    EXPECT_FALSE(MyRandom::GetBoolean());  // 10
    EXPECT_TRUE(MyRandom::GetBoolean());   // 700

    MyRandom::ResetIndex(5);  // 5 mod 3 = 2; the next value wraps to position 0
    EXPECT_EQ(MyRandom::Index(), 2);
    EXPECT_EQ(MyRandom::GetValue(), 10);
}

TEST_F(MyRandomTest, BooleanSplitsAt500) {
    // The draws come as 499, 500, 999 and 0, which puts the two values around the boundary next to
    // each other.
    Table({0, 499, 500, 999});
    EXPECT_FALSE(MyRandom::GetBoolean());
    EXPECT_TRUE(MyRandom::GetBoolean());
    EXPECT_TRUE(MyRandom::GetBoolean());
    EXPECT_FALSE(MyRandom::GetBoolean());
}

TEST_F(MyRandomTest, RangeIsInclusiveAndDrawsNothingWhenEmpty) {
    Table({0, 7, 8, 998, 999});
    EXPECT_EQ(MyRandom::Range(3, 3), 3);
    EXPECT_EQ(MyRandom::Range(4, 2), 4);
    // Equal or reversed bounds return the minimum without using up a number, so the cursor has not
    // moved.
    EXPECT_EQ(MyRandom::Index(), 0);

    struct Case {
        int32_t min, max, expected;
    };
    // Draws 7, 8, 998, 999, 0 in that order.
    for (Case c : {Case{0, 1, 1}, Case{0, 1, 0}, Case{-1, 1, -1 + 998 % 3}, Case{-1, 1, -1 + 999 % 3},
                   Case{10, 20, 10}}) {
        int32_t before = MyRandom::Index();
        // The result is min plus the draw modulo the number of values. For -1 to 1 there are three
        // values, and 998 % 3 = 2 gives 1.
        EXPECT_EQ(MyRandom::Range(c.min, c.max), c.expected) << c.min << ".." << c.max;
        // A changed cursor shows that a number was drawn even where the result equals the minimum.
        EXPECT_NE(MyRandom::Index(), before);
    }
    // The whole 32-bit span does not overflow.
    Table({0, 999});
    // This range holds 2^32 values, one more than an unsigned 32-bit integer can count.
    EXPECT_EQ(MyRandom::Range(INT32_MIN, INT32_MAX), INT32_MIN + 999);
}

TEST_F(MyRandomTest, PresentationCursorNeverMovesTheBattleCursor) {
    Table({1, 2, 3, 4, 5});
    MyRandom::ResetIndex(2);
    MyRandom::ResetPresentationIndex(0);
    EXPECT_EQ(MyRandom::GetPresentationValue(), 2);
    EXPECT_EQ(MyRandom::PresentationRange(0, 9), 3);
    EXPECT_EQ(MyRandom::PresentationRange(5, 5), 5);
    EXPECT_EQ(MyRandom::Index(), 2);
    // The battle cursor is still at 2, so its next read is position 3, which holds 4.
    EXPECT_EQ(MyRandom::GetValue(), 4);
    EXPECT_EQ(MyRandom::GetValue(), 5);
    EXPECT_EQ(MyRandom::GetPresentationValue(), 4);  // unaffected by the battle draws
}

TEST_F(MyRandomTest, EmptyTableAndNegativeIndexAreProgrammingErrors) {
    MyRandom::SetSeeds({});
    MyRandom::ResetIndex(7);
    // With no entries there is no length to wrap by, so the index is kept as given.
    EXPECT_EQ(MyRandom::Index(), 7);
    EXPECT_THROW(MyRandom::GetValue(), std::logic_error);
    EXPECT_THROW(MyRandom::GetPresentationValue(), std::logic_error);
    EXPECT_EQ(MyRandom::Range(2, 2), 2);  // draws nothing, so no error
    Table({1});
    EXPECT_THROW(MyRandom::ResetIndex(-1), std::logic_error);
}

// LoadSeeds reads "DB/RS" from a scratch resource root.
class MyRandomLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The resource root is shared by the whole process, so the old one is saved here and put
        // back in TearDown.
        oldRoot_ = platform::Resources::Instance().Root();
        root_ = std::filesystem::temp_directory_path() /
                ("core_rs_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root_ / "DB");
        platform::Resources::Instance().SetRoot(root_);
    }
    void TearDown() override {
        platform::Resources::Instance().SetRoot(oldRoot_);
        std::filesystem::remove_all(root_);
    }
    // The first word is the count and the rest are the values. Extra bytes make lengths that do
    // not fit whole words.
    void WriteFile(const std::vector<int32_t>& words, size_t extraBytes = 0) {
        BinaryWriter writer;
        for (int32_t w : words) writer.WriteInt32(w);
        for (size_t i = 0; i < extraBytes; ++i) writer.WriteByte(0, "pad");
        // The stream closes when the function returns, so the data is on disk before LoadSeeds
        // opens it.
        std::ofstream out(root_ / "DB" / "RS.bytes", std::ios::binary);
        out.write(reinterpret_cast<const char*>(writer.Bytes().data()),
                  static_cast<std::streamsize>(writer.Bytes().size()));
    }

    std::filesystem::path oldRoot_;
    std::filesystem::path root_;
};

TEST_F(MyRandomLoadTest, LoadsTheValuesInFileOrderWithoutMovingTheCursor) {
    MyRandom::SetSeeds(std::vector<int32_t>{5, 5, 5, 5});
    MyRandom::ResetIndex(1);
    WriteFile({3, 0, 999, 42});
    MyRandom::LoadSeeds();
    EXPECT_EQ(MyRandom::SeedCount(), 3);
    EXPECT_EQ(MyRandom::Index(), 1);
    // The cursor stayed at 1 although the table shrank from four entries to three. The next read
    // is position 2, then it wraps to 0.
    EXPECT_EQ(MyRandom::GetValue(), 42);
    EXPECT_EQ(MyRandom::GetValue(), 0);
}

TEST_F(MyRandomLoadTest, BadFilesFailNamingTheFileAndKeepTheOldTable) {
    struct Case {
        const char* what;
        std::vector<int32_t> words;
        size_t extraBytes;
    };
    // The count must match the file exactly. A count of 2 needs 8 bytes after it, and one word
    // plus 3 bytes gives only 7.
    const std::vector<Case> cases = {
        {"count 0", {0}, 0},
        {"negative count", {-1}, 0},
        {"count beyond the file", {3, 1, 2}, 0},
        {"count beyond the file by bytes", {2, 1}, 3},
        {"value above 999", {2, 1, 1000}, 0},
        {"negative value", {2, -1, 1}, 0},
        {"trailing bytes", {1, 1}, 2},
        {"no count", {}, 2},
    };
    for (const Case& c : cases) {
        MyRandom::SetSeeds(std::vector<int32_t>{7, 8});
        WriteFile(c.words, c.extraBytes);
        try {
            MyRandom::LoadSeeds();
            // A load that succeeds is recorded as a failure without ending the loop, so the
            // remaining cases still run.
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find("DB/RS"), std::string::npos) << c.what << ": " << e.what();
        }
        EXPECT_EQ(MyRandom::SeedCount(), 2) << c.what;
    }
    std::filesystem::remove(root_ / "DB" / "RS.bytes");
    // A missing file raises the same error type as a malformed one.
    EXPECT_THROW(MyRandom::LoadSeeds(), DataError);
}

}  // namespace
}  // namespace core
