/*
 * Checks an integer that is held only XORed with a mask while its arithmetic acts on the plain
 * value. Results must not depend on the mask, so several operations are repeated under different
 * masks. The serialised form carries the masked value without the mask, so a reader needs the same
 * mask to recover the number.
 */
#include "core/E2SctInt.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"

namespace core {
namespace {

// The extremes matter here: 0 leaves the stored form equal to the plain value, -1 flips every bit,
// and the minimum flips only the sign bit.
constexpr int32_t kMasks[] = {0, 0x5A3C9E17, -1, std::numeric_limits<int32_t>::min(), 0x00FF00FF};

TEST(E2SctIntTest, ArithmeticOnThePlainValueWithAnyMask) {
    for (int32_t mask : kMasks) {
        SCOPED_TRACE(mask);
        E2SctInt v(mask, 0);
        v.SetVal(5);
        v.Add(-7);
        EXPECT_EQ(v.GetVal(), -2);
        v.SetVal(1);
        // Only the low five bits of the shift count are used: 33 & 31 is 1, so 1 becomes 2.
        v.LeftMove(33);
        EXPECT_EQ(v.GetVal(), 2);
        v.SetVal(4);
        v.OrOp(3);
        EXPECT_EQ(v.GetVal(), 7);
        v.Add(E2SctInt(0x1234, 10));
        EXPECT_EQ(v.GetVal(), 17);
    }
}

TEST(E2SctIntTest, WrapsAroundAt32Bits) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    struct Case {
        int32_t start, diff, expected;
    };
    // Sums are taken modulo 2^32: kMax + kMax is 2^32 - 2, which reads as -2, and -1 + kMin falls
    // one below the minimum and comes out as kMax.
    for (Case c : {Case{kMax, 1, kMin}, Case{kMin, -1, kMax}, Case{kMax, kMax, -2}, Case{-1, kMin, kMax}}) {
        E2SctInt v(0x13579BDF, c.start);
        v.Add(c.diff);
        EXPECT_EQ(v.GetVal(), c.expected) << c.start << " + " << c.diff;
    }
    struct Shift {
        int32_t start, b, expected;
    };
    // A count of -1 acts as 31 and a count of 32 acts as 0, which leaves 3 unchanged.
    for (Shift s : {Shift{1, 31, kMin}, Shift{1, -1, kMin}, Shift{3, 32, 3}, Shift{-1, 4, -16},
                    Shift{0x40000000, 1, kMin}}) {
        E2SctInt v(0x2468ACE0, s.start);
        v.LeftMove(s.b);
        EXPECT_EQ(v.GetVal(), s.expected) << s.start << " << " << s.b;
    }
}

TEST(E2SctIntTest, OrOpMatchesAPlainOrForManyValues) {
    const int32_t values[] = {0, 1, -1, 0x0F0F0F0F, 0x7FFFFFFF, std::numeric_limits<int32_t>::min(), 12345};
    for (int32_t mask : kMasks)
        for (int32_t p : values)
            for (int32_t op : values) {
                E2SctInt v(mask, p);
                v.OrOp(op);
                ASSERT_EQ(v.GetVal(), p | op) << "mask " << mask << " p " << p << " op " << op;
            }
}

TEST(E2SctIntTest, HoldsOnlyTheMaskedForm) {
    E2SctInt v(0x5A3C9E17, 1000);
    EXPECT_EQ(v.Masked(), 1000 ^ 0x5A3C9E17);
    EXPECT_EQ(v.Mask(), 0x5A3C9E17);
    EXPECT_EQ(v.GetVal(), 1000);
}

TEST(E2SctIntTest, SerialisesTheMaskedFormOnly) {
    E2SctInt gold(0x5A3C9E17, 1000);
    BinaryWriter writer;
    gold.Serialize(writer);
    // 1000 is 0x3E8, so the masked value is 0x5A3C9DFF and the bytes, lowest first, are FF 9D 3C
    // 5A.
    const uint32_t masked = static_cast<uint32_t>(1000 ^ 0x5A3C9E17);
    ASSERT_EQ(writer.Bytes().size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(writer.Bytes()[i], static_cast<uint8_t>(masked >> (8 * i)));

    E2SctInt sameMask(0x5A3C9E17, 0);
    BinaryReader reader(writer.Bytes(), "test");
    sameMask.Deserialize(reader, "gold");
    EXPECT_EQ(sameMask.GetVal(), 1000);

    // A wrong mask is not detected on reading. The stored form is taken over as it is, and only
    // the decoded number differs.
    E2SctInt otherMask(0x11111111, 0);
    BinaryReader again(writer.Bytes(), "test");
    otherMask.Deserialize(again, "gold");
    EXPECT_NE(otherMask.GetVal(), 1000);
    EXPECT_EQ(otherMask.Masked(), sameMask.Masked());

    // One byte short of the four needed. The error text must name the field given to Deserialize.
    BinaryReader truncated(std::span(writer.Bytes()).first(3), "U_KEY");
    try {
        sameMask.Deserialize(truncated, "gold");
        FAIL() << "read past the end";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("gold"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace core
