/*
 * Checks the binary format from both ends: what BinaryWriter writes must have the exact bytes
 * expected and must come back unchanged through BinaryReader. Broken input is made by writing a
 * count with Int32Bytes and adding too few or unsuitable bytes, and it must end in a DataError
 * that names the source and the field. The last tests cover the conversion between UTF-8 and
 * UTF-16, where broken text is replaced and not refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"
#include "core/Utf16.h"

namespace core {
namespace {

using Bytes = std::vector<uint8_t>;

// Makes the four-byte count that stands before a string, so a test can put any value there,
// including ones the writer would not produce.
Bytes Int32Bytes(int32_t v) {
    BinaryWriter w;
    w.WriteInt32(v);
    return w.Bytes();
}

// Expects `action` to throw a DataError whose message names every one of `parts`.
template <typename F>
void ExpectDataError(F&& action, std::initializer_list<const char*> parts) {
    // Catches only DataError; another exception leaves the helper and fails the test by itself.
    try {
        action();
        ADD_FAILURE() << "no DataError";
    } catch (const DataError& e) {
        for (const char* part : parts)
            EXPECT_NE(std::string(e.what()).find(part), std::string::npos)
                << "'" << part << "' not in: " << e.what();
    }
}

// The count is in bytes of UTF-16, not in characters: "A" gives 2 and a surrogate pair gives 4. An
// empty string is written as the count -1 with nothing after it.
TEST(BinaryWriterTest, StringEncoding) {
    struct Case {
        std::string text;
        Bytes bytes;
    };
    const std::vector<Case> cases = {
        {"", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"A", {0x02, 0x00, 0x00, 0x00, 0x41, 0x00}},
        {"\xC3\xA9", {0x02, 0x00, 0x00, 0x00, 0xE9, 0x00}},                      // U+00E9
        {"\xE4\xB8\xAD", {0x02, 0x00, 0x00, 0x00, 0x2D, 0x4E}},                  // U+4E2D
        {"\xF0\x9F\x98\x80", {0x04, 0x00, 0x00, 0x00, 0x3D, 0xD8, 0x00, 0xDE}},  // U+1F600, a surrogate pair
    };
    for (const Case& c : cases) {
        BinaryWriter w;
        w.WriteString(c.text);
        EXPECT_EQ(w.Bytes(), c.bytes) << c.text;
        BinaryReader r(w.Bytes(), "test");
        EXPECT_EQ(r.ReadString("name"), c.text);
        // Shows that the reader used up exactly what was written.
        EXPECT_TRUE(r.AtEnd());
    }
}

TEST(BinaryWriterTest, NumbersAreLittleEndian) {
    BinaryWriter w;
    w.WriteInt32(0x01020304);
    w.WriteInt32(-2);
    w.WriteFloat(1.0f);
    w.WriteByte(0, "a");
    w.WriteByte(255, "b");
    // -2 is FE FF FF FF in two's complement, and 1.0f has the bits 3F800000, stored lowest byte
    // first. The names given to WriteByte leave no trace in the output.
    EXPECT_EQ(w.Bytes(),
              (Bytes{0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F, 0x00, 0xFF}));

    BinaryReader r(w.Bytes(), "test");
    EXPECT_EQ(r.ReadInt32("a"), 0x01020304);
    EXPECT_EQ(r.ReadInt32("b"), -2);
    EXPECT_EQ(r.ReadFloat("c"), 1.0f);
    EXPECT_EQ(r.ReadByte("d"), 0);
    EXPECT_EQ(r.ReadByte("e"), 255);
    EXPECT_NO_THROW(r.ExpectEnd());
}

TEST(BinaryWriterTest, FloatsKeepTheirExactBits) {
    for (float f : {0.0f, -0.0f, 0.2f, -1.5e-38f, std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::denorm_min()}) {
        BinaryWriter w;
        w.WriteFloat(f);
        BinaryReader r(w.Bytes(), "test");
        float back = r.ReadFloat("f");
        // Needed beside the comparison below, because -0.0f == 0.0f is true and a lost sign would
        // pass.
        EXPECT_EQ(std::signbit(back), std::signbit(f));
        EXPECT_EQ(back, f);
    }
}

TEST(BinaryWriterTest, WriteByteRefusesValuesOutsideAByte) {
    for (int32_t value : {256, -1, 1000}) {
        BinaryWriter w;
        ExpectDataError([&] { w.WriteByte(value, "MType"); }, {"MType", std::to_string(value).c_str()});
        // The value must be refused before anything is written, so no partial record is left
        // behind.
        EXPECT_TRUE(w.Bytes().empty());
    }
}

TEST(BinaryReaderTest, ByteCountsOfMinusOneAndZeroReadEmpty) {
    for (int32_t count : {-1, 0}) {
        Bytes bytes = Int32Bytes(count);
        // The extra byte would show up in the text or in the position if the reader took more than
        // the four bytes of the count.
        bytes.push_back(0x41);
        BinaryReader r(bytes, "test");
        EXPECT_EQ(r.ReadString("name"), "");
        EXPECT_EQ(r.Position(), 4u);
    }
}

// Odd counts cannot be whole UTF-16 units, 6 is more than the 4 bytes that follow, and negative
// counts other than -1 have no meaning. The largest case, 2147483646, is even, so only the length
// check can refuse it, and that check must not overflow.
TEST(BinaryReaderTest, BadStringByteCountsFailNamingTheField) {
    struct Case {
        int32_t count;
        size_t bytesAfter;
    };
    for (Case c :
         {Case{3, 4}, Case{1, 4}, Case{6, 4}, Case{-2, 4}, Case{std::numeric_limits<int32_t>::min(), 4},
          Case{std::numeric_limits<int32_t>::max() - 1, 4}}) {
        Bytes bytes = Int32Bytes(c.count);
        bytes.resize(bytes.size() + c.bytesAfter, 0x41);
        BinaryReader r(bytes, "DB/TI");
        // The record text must appear in the message too, so a bad entry can be found within its
        // table.
        r.SetRecord("record 3 (SWORD)");
        ExpectDataError([&] { r.ReadString("TroopName"); }, {"DB/TI", "record 3 (SWORD)", "TroopName"});
    }
}

TEST(BinaryReaderTest, TruncatedReadsFailNamingTheField) {
    // One byte short of an int or a float.
    const Bytes three = {1, 2, 3};
    {
        BinaryReader r(three, "DB/WB");
        ExpectDataError([&] { r.ReadInt32("Level"); }, {"DB/WB", "Level"});
    }
    {
        BinaryReader r(three, "DB/WB");
        ExpectDataError([&] { r.ReadFloat("Scale"); }, {"Scale"});
    }
    {
        BinaryReader r(Bytes{}, "DB/WB");
        ExpectDataError([&] { r.ReadByte("MType"); }, {"MType"});
    }
    {
        Bytes bytes = Int32Bytes(2);  // the count alone, no characters
        BinaryReader r(bytes, "DB/N");
        ExpectDataError([&] { r.ReadString("Name"); }, {"Name"});
    }
    {
        BinaryReader r(three, "DB/F");
        // Takes one of the three bytes, which leaves the two that the message must report.
        r.ReadByte("a");
        ExpectDataError([&] { r.ExpectEnd(); }, {"DB/F", "2 unexpected bytes"});
    }
}

TEST(Utf16Test, RoundTripsAndCountsCodeUnits) {
    // The last sample is U+10FFFF, the highest code point, so the upper limit itself must still
    // convert.
    const std::string samples[] = {"", "plain", "\xE4\xB8\xAD\xE6\x96\x87", "a\xF0\x9F\x98\x80z",
                                   "\xF4\x8F\xBF\xBF"};
    for (const std::string& s : samples) {
        EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(s)), s);
    }
    // One unit for each letter and two for the surrogate pair make 4, although the text has three
    // characters and six bytes.
    EXPECT_EQ(Utf16Length("a\xF0\x9F\x98\x80z"), 4u);
    EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x98\x80"), (std::u16string{0xD83D, 0xDE00}));
}

// A whole broken sequence gives a single replacement character, even when it is several bytes
// long, and the sound text around it is kept.
TEST(Utf16Test, BrokenInputBecomesReplacementCharacters) {
    const std::string replacement = "\xEF\xBF\xBD";
    struct Case {
        std::string utf8;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"\xFF", replacement},              // not a lead byte
        {"a\xC3", "a" + replacement},       // cut short
        {"\xC0\xAF", replacement},          // overlong
        {"\xED\xA0\x80", replacement},      // an encoded surrogate
        {"\xF4\x90\x80\x80", replacement},  // beyond U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(c.utf8)), c.expected);
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD800}), replacement);              // lone high surrogate
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xDC00, u'x'}), replacement + "x");  // lone low surrogate
}

}  // namespace
}  // namespace core
