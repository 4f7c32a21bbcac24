/*
 * Checks the battle helpers for grid geometry, directions, facing, time, prices and stored text.
 * Segment crossing is compared with a second, exact integer solution over every pair of segments
 * on a small grid, and the direction tests tie together three forms of a direction: a row and
 * column step, an index into the four-way table, and a key of row sign * 10 + column sign. Facing
 * tests turn steps into rotations and check them against those tables. Tests that draw random
 * numbers must seed the shared generator first.
 */
#include "battle/geometry/WarUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "core/DataError.h"
#include "core/MyRandom.h"

namespace battle {
namespace {

// ---- Segments ----

// Independent exact reference for closed, non-degenerate segments: solve the two lines with
// integer fractions, and compare projections when they are collinear.
int64_t Cross(int64_t ax, int64_t ay, int64_t bx, int64_t by) {
    // The result is zero when the two vectors are parallel, and its sign tells on which side the
    // second lies. The 64-bit parameters keep the products exact.
    return ax * by - ay * bx;
}

// Tests 0 <= num / den <= 1 without dividing, so nothing is rounded. The caller must rule out a
// zero den.
bool FractionInUnitRange(int64_t num, int64_t den) {
    // Both signs flip together, which keeps the fraction but makes the comparisons below valid: -1
    // / -2 becomes 1 / 2 and passes.
    if (den < 0) num = -num, den = -den;
    return num >= 0 && num <= den;
}

// Writes the segments as p1 + t * d1 and q1 + s * d2 and asks whether t and s both lie in 0 to 1.
// Zero-length segments must be kept out: if p1 equals p2, every product below is zero and the
// answer is true wherever the other segment lies.
bool ReferenceIntersect(WarPos p1, WarPos p2, WarPos q1, WarPos q2) {
    int64_t d1x = p2.Row - p1.Row, d1y = p2.Col - p1.Col;
    int64_t d2x = q2.Row - q1.Row, d2y = q2.Col - q1.Col;
    int64_t wx = q1.Row - p1.Row, wy = q1.Col - p1.Col;
    // A zero here means that the directions are parallel and t and s cannot be solved for.
    int64_t den = Cross(d1x, d1y, d2x, d2y);
    if (den != 0)
        return FractionInUnitRange(Cross(wx, wy, d2x, d2y), den) &&
               FractionInUnitRange(Cross(wx, wy, d1x, d1y), den);
    if (Cross(wx, wy, d1x, d1y) != 0) return false;  // parallel, apart
    // Collinear segments are compared as intervals along d1, scaled by its squared length so that
    // the first one runs from 0 to len. For (0,0)-(0,4) and (0,5)-(0,7), t0 = 20, t1 = 28 and len
    // = 16.
    int64_t t0 = wx * d1x + wy * d1y;
    int64_t t1 = (q2.Row - p1.Row) * d1x + (q2.Col - p1.Col) * d1y;
    int64_t len = d1x * d1x + d1y * d1y;
    // The second segment may run against the first, so its ends are sorted before the overlap is
    // taken. Using <= counts a shared end point as a meeting; in the example above, 20 <= 16 fails
    // and the segments are apart.
    return std::max(std::min(t0, t1), int64_t{0}) <= std::min(std::max(t0, t1), len);
}

TEST(WarUtilsSegments, OneSegmentCrossingTheOthersLineIsNotEnough) {
    // (0,3)-(3,0) straddles the line of (0,0)-(1,1) and the boxes overlap, but the short
    // segment stops at (1,1), before the crossing point (1.5, 1.5).
    EXPECT_FALSE(WarUtils::CheckIsTwoSegmentsIntersect({0, 0}, {1, 1}, {0, 3}, {3, 0}));
    // The same pair in the other order guards against testing only one segment against the other's
    // line.
    EXPECT_FALSE(WarUtils::CheckIsTwoSegmentsIntersect({0, 3}, {3, 0}, {0, 0}, {1, 1}));
    // Lengthening the short segment to (2,2) takes it past (1.5, 1.5), so now they do cross.
    EXPECT_TRUE(WarUtils::CheckIsTwoSegmentsIntersect({0, 0}, {2, 2}, {0, 3}, {3, 0}));
}

// The 16 grid points give 240 directed segments and 57,600 ordered pairs, so each segment is tried
// in both directions and in both argument positions.
TEST(WarUtilsSegments, AgreesWithAnExactReferenceOnEverySmallSegmentPair) {
    std::vector<WarPos> points;
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t c = 0; c < 4; ++c) points.emplace_back(r, c);
    int mismatches = 0;
    for (WarPos a : points)
        for (WarPos b : points) {
            // Equal end points are skipped here and below because the reference does not handle a
            // segment of zero length.
            if (a == b) continue;
            for (WarPos c : points)
                for (WarPos d : points) {
                    if (c == d) continue;
                    bool expected = ReferenceIntersect(a, b, c, d);
                    // The counter rises only on a mismatch, since && stops early otherwise. The
                    // first five are printed and the rest merely counted, so a broken routine does
                    // not flood the output.
                    if (WarUtils::CheckIsTwoSegmentsIntersect(a, b, c, d) != expected && ++mismatches <= 5)
                        ADD_FAILURE() << "(" << a.Row << "," << a.Col << ")-(" << b.Row << "," << b.Col
                                      << ") vs (" << c.Row << "," << c.Col << ")-(" << d.Row << "," << d.Col
                                      << ") expected " << expected;
                }
        }
    EXPECT_EQ(mismatches, 0);
}

TEST(WarUtilsSegments, CollinearSegmentsMeetOnlyWhenTheyOverlapOrTouch) {
    // The cases are, in order: a shared end point, one segment inside the other, a gap along a
    // row, and a gap along a diagonal.
    EXPECT_TRUE(WarUtils::CheckIsTwoSegmentsIntersect({0, 0}, {0, 4}, {0, 4}, {0, 7}));
    EXPECT_TRUE(WarUtils::CheckIsTwoSegmentsIntersect({0, 0}, {0, 4}, {0, 2}, {0, 3}));
    EXPECT_FALSE(WarUtils::CheckIsTwoSegmentsIntersect({0, 0}, {0, 4}, {0, 5}, {0, 7}));
    EXPECT_FALSE(WarUtils::CheckIsTwoSegmentsIntersect({0, 0}, {2, 2}, {3, 3}, {5, 5}));
}

TEST(WarUtils, NotObtuseAngleIncludesTheRightAngle) {
    // The sign of the dot product decides: here it is 1, for the right angle 0, which still
    // passes, and for the last two -1 and -6.
    EXPECT_TRUE(WarUtils::CheckIfIsNotObtuseAngle(1, 0, 1, 1));
    EXPECT_TRUE(WarUtils::CheckIfIsNotObtuseAngle(1, 0, 0, 1));
    EXPECT_FALSE(WarUtils::CheckIfIsNotObtuseAngle(1, 0, -1, 1));
    EXPECT_FALSE(WarUtils::CheckIfIsNotObtuseAngle(0, 2, 0, -3));
}

TEST(WarUtils, NearestPosToTargetKeepsTheFirstOnATie) {
    WarPos target(0, 0);
    // Distance is the larger of the row and column differences, so (-2, 2) is at 2 and beats (3,
    // 1) at 3, although a sum of differences would make them equal.
    EXPECT_EQ(WarUtils::GetNearestPosToTarget(target, {3, 1}, {-2, 2}), WarPos(-2, 2));
    EXPECT_EQ(WarUtils::GetNearestPosToTarget(target, {3, 1}, {0, 3}), WarPos(3, 1));  // both at 3
    EXPECT_EQ(WarUtils::GetNearestPosToTarget(target, {1, 1}, {0, 4}), WarPos(1, 1));
}

// ---- Directions ----

TEST(WarUtilsDirections, OrientationIndexFavoursColumnsOnDiagonals) {
    struct Case {
        WarPos dir;
        int32_t index;
    };
    // The row decides only when its size is strictly greater: (-3, 2) is up, but (-2, 2) is a tie
    // and goes by the column, right. The zero step is also a tie, and with no positive column it
    // ends as left.
    const Case cases[] = {
        {{2, 2}, WarUtils::ORIENTATION_INDEX_RIGHT}, {{-2, 2}, WarUtils::ORIENTATION_INDEX_RIGHT},
        {{-3, 2}, WarUtils::ORIENTATION_INDEX_UP},   {{0, 0}, WarUtils::ORIENTATION_INDEX_LEFT},
        {{1, 0}, WarUtils::ORIENTATION_INDEX_DOWN},  {{-2, -2}, WarUtils::ORIENTATION_INDEX_LEFT},
        {{3, -2}, WarUtils::ORIENTATION_INDEX_DOWN}, {{0, -4}, WarUtils::ORIENTATION_INDEX_LEFT},
        {{-1, 0}, WarUtils::ORIENTATION_INDEX_UP},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WarUtils::GetOrientationIndex(c.dir), c.index) << c.dir.Row << "," << c.dir.Col;
    // Feeding the table back through the lookup proves that its order matches the index constants;
    // reordering either one alone would break code that indexes by orientation.
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(WarUtils::GetOrientationIndex(WarUtils::FOUR_ORIENTATION_REFS_DIRS[static_cast<size_t>(i)]),
                  i);
}

TEST(WarUtilsDirections, OrientationKeyClampsEachAxis) {
    struct Case {
        WarPos dir;
        int32_t key;
    };
    // Each axis is reduced to -1, 0 or 1 before being combined, so (-2, 4) becomes (-1, 1) and
    // gives -10 + 1 = -9, whatever the length of the step.
    const Case cases[] = {{{0, -5}, -1}, {{3, 7}, 11}, {{-9, -1}, -11}, {{-2, 4}, -9},
                          {{0, 0}, 0},   {{6, 0}, 10}, {{4, -4}, 9},    {{-1, 0}, -10}};
    for (const auto& c : cases)
        EXPECT_EQ(WarUtils::GetOrientationKey(c.dir), c.key) << c.dir.Row << "," << c.dir.Col;
    // With two positions the key describes the step from the first to the second: (2 - 5, 9 - 5) =
    // (-3, 4).
    EXPECT_EQ(WarUtils::GetOrientationKey(WarPos(5, 5), WarPos(2, 9)), -9);
}

TEST(WarUtilsDirections, DirectionTablesAreTheUnitSteps) {
    // The eight-way table begins with the four main directions in the same order, so a four-way
    // index is valid in both.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(WarUtils::EIGHT_ORIENTATION_REFS_DIRS[i], WarUtils::FOUR_ORIENTATION_REFS_DIRS[i]);
    EXPECT_EQ(WarUtils::EIGHT_ORIENTATION_REFS_DIRS[WarUtils::ORIENTATION_INDEX_LEFT_UP], WarPos(-1, -1));
    EXPECT_EQ(WarUtils::EIGHT_ORIENTATION_REFS_DIRS[WarUtils::ORIENTATION_INDEX_RIGHT_UP], WarPos(-1, 1));
    EXPECT_EQ(WarUtils::EIGHT_ORIENTATION_REFS_DIRS[WarUtils::ORIENTATION_INDEX_RIGHT_DOWN], WarPos(1, 1));
    EXPECT_EQ(WarUtils::EIGHT_ORIENTATION_REFS_DIRS[WarUtils::ORIENTATION_INDEX_LEFT_DOWN], WarPos(1, -1));

    // Copying into a set drops duplicates, so a repeated check point would show as a size below
    // nine.
    std::set<WarPos> group(WarUtils::FORM_GROUP_MOVEMENT_CHECK_POINTS.begin(),
                           WarUtils::FORM_GROUP_MOVEMENT_CHECK_POINTS.end());
    EXPECT_EQ(group.size(), 9u);  // the mover and all eight neighbours, once each
    // The position within the list is fixed as well as its contents: the mover's own cell comes
    // first.
    EXPECT_EQ(WarUtils::FORM_GROUP_MOVEMENT_CHECK_POINTS[0], WarPos(0, 0));
    EXPECT_EQ(WarUtils::FORM_GROUP_MOVEMENT_CHECK_POINTS[4], WarPos(1, 0));
}

TEST(WarUtilsDirections, CheckPointsAreAheadThenItsLeftThenItsRight) {
    // The eight steps in counter-clockwise order as seen on screen (rows grow downward).
    const WarPos ring[8] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}};
    // For i = 0 the step ahead is (-1, 0) with key -10; its left neighbour is ring[1] = (-1, -1)
    // and its right is ring[7] = (-1, 1).
    for (int i = 0; i < 8; ++i) {
        WarPos ahead = ring[i];
        int32_t key = WarUtils::GetOrientationKey(ahead);
        auto points = WarUtils::MovementCheckPointListDict[key];
        // The size is asserted because the next checks index the list.
        ASSERT_EQ(points.size(), 3u) << key;
        EXPECT_EQ(points[0], ahead) << key;
        EXPECT_EQ(points[1], ring[(i + 1) % 8]) << key;
        // Adding 7 modulo 8 goes back one place without a negative index when i is 0.
        EXPECT_EQ(points[2], ring[(i + 7) % 8]) << key;
    }
    // Key 0, no movement, is a valid entry with no points to check, whereas a key that no pair of
    // signs can form, such as 2 or 12, is absent and throws when indexed.
    EXPECT_TRUE(WarUtils::MovementCheckPointListDict[0].empty());
    EXPECT_TRUE(WarUtils::MovementCheckPointListDict.Contains(-9));
    EXPECT_FALSE(WarUtils::MovementCheckPointListDict.Contains(2));
    EXPECT_THROW(WarUtils::MovementCheckPointListDict[12], std::out_of_range);
}

TEST(WarUtilsDirections, RandomOrientationKeyDrawsRowSignThenColumnSign) {
    // Range(-1, 1) maps a value v to -1 + v % 3: the draws after index 0 give -1 then 1.
    const int32_t seeds[] = {500, 0, 2, 4};
    // The table is global, so seeds and index are both set here; otherwise the result would depend
    // on which tests ran before.
    core::MyRandom::SetSeeds(seeds);
    core::MyRandom::ResetIndex(0);
    // The row sign is drawn first and weighs ten: -1 * 10 + 1 = -9. Drawing the column first would
    // give 9.
    EXPECT_EQ(WarUtils::GetRandomOrientationkey(), -9);
    EXPECT_EQ(core::MyRandom::Index(), 2);
    // 4 gives 0 for the row; the column draw wraps to the start, 500 giving 1.
    EXPECT_EQ(WarUtils::GetRandomOrientationkey(), 1);
    EXPECT_EQ(core::MyRandom::Index(), 0);
}

// ---- Facing ----

void ExpectSameRotation(const platform::Quat& a, const platform::Quat& b) {
    // A quaternion and its negation are the same rotation, so the absolute value of the dot
    // product is compared with 1 instead of the components one by one.
    float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    EXPECT_NEAR(dot, 1.0f, 1e-6f);
}

TEST(WarUtilsFacing, EulerAngleIsAHalfAngleTurnAboutTheViewAxis) {
    platform::Quat q = WarUtils::GetQuaternionByEulerAngles(90.0f);
    EXPECT_FLOAT_EQ(q.x, 0.0f);
    EXPECT_FLOAT_EQ(q.y, 0.0f);
    // A turn by an angle stores the sine and cosine of half of it, so 90 degrees gives those of pi
    // / 4, with z as the axis.
    EXPECT_FLOAT_EQ(q.z, std::sin(static_cast<float>(M_PI) / 4.0f));
    EXPECT_FLOAT_EQ(q.w, std::cos(static_cast<float>(M_PI) / 4.0f));
    platform::Quat half = WarUtils::GetQuaternionByEulerAngles(180.0f);
    EXPECT_FLOAT_EQ(half.z, 1.0f);
    // In float the cosine of a rounded pi / 2 is tiny but not exactly zero, so this check needs an
    // absolute tolerance.
    EXPECT_NEAR(half.w, 0.0f, 1e-7f);
}

TEST(WarUtilsFacing, ADirectionsFacingTurnsTheZeroDirectionOntoIt) {
    // The steps include lengths above one and slopes off the diagonals, such as (2, -1), so
    // snapping to eight directions would fail.
    const WarPos steps[] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}, {-1, 1}, {2, -1}, {3, 3}, {-1, -4}};
    for (WarPos step : steps) {
        // A rotation keeps length, so the step is normalised before it is compared with the turned
        // direction.
        platform::Vec2 want = glm::normalize(step.ConvertToVector2());
        platform::Vec3 got =
            WarUtils::GetQuaternionByDir(step) * platform::Vec3(WarUtils::ZERO_DIRECTION, 0.0f);
        EXPECT_NEAR(got.x, want.x, 1e-5f) << step.Row << "," << step.Col;
        EXPECT_NEAR(got.y, want.y, 1e-5f) << step.Row << "," << step.Col;
        EXPECT_NEAR(got.z, 0.0f, 1e-6f);
    }
}

TEST(WarUtilsFacing, MainDirectionsMatchTheFacingTable) {
    for (int32_t i = 0; i < 4; ++i) {
        auto k = static_cast<size_t>(i);
        // The index lookup must return the table entry exactly, while the rotation computed from a
        // step may differ by rounding or sign and goes through ExpectSameRotation below.
        EXPECT_EQ(WarUtils::GetQuaternionByOrientationIndex(i),
                  WarUtils::FOUR_ORIENTATION_REFS_QUATERNION[k]);
        EXPECT_EQ(WarUtils::FOUR_ORIENTATION_REFS_QUATERNION[k],
                  WarUtils::GetQuaternionByEulerAngles(WarUtils::FOUR_ORIENTATION_REFS_EULER[k]));
        ExpectSameRotation(WarUtils::GetQuaternionByDir(WarUtils::FOUR_ORIENTATION_REFS_DIRS[k]),
                           WarUtils::FOUR_ORIENTATION_REFS_QUATERNION[k]);
    }
    // The index is range-checked on both sides, so a bad orientation throws instead of reading
    // outside the table.
    EXPECT_THROW(WarUtils::GetQuaternionByOrientationIndex(4), std::out_of_range);
    EXPECT_THROW(WarUtils::GetQuaternionByOrientationIndex(-1), std::out_of_range);
}

TEST(WarUtilsFacing, ZeroDirectionGivesTheIdentityNotNaN) {
    // Normalising a zero vector would divide by zero, so both overloads have to catch this case
    // and return no rotation, which is w = 1 with the rest 0.
    for (platform::Quat q :
         {WarUtils::GetQuaternionByDir(WarPos(0, 0)), WarUtils::GetQuaternionByDir(platform::Vec2(0.0f))}) {
        EXPECT_EQ(q.x, 0.0f);
        EXPECT_EQ(q.y, 0.0f);
        EXPECT_EQ(q.z, 0.0f);
        EXPECT_EQ(q.w, 1.0f);
    }
}

// ---- Time ----

TEST(WarUtilsTime, TicksRoundUpToWholeSeconds) {
    struct Case {
        int32_t ticks, secs;
    };
    // At five ticks per second, 1050 is exactly 210 seconds and one tick more already shows 211.
    // Negative values also round upwards, so -1 gives 0.
    const Case cases[] = {{0, 0},      {1, 1},      {4, 1},      {5, 1},  {6, 2},  {10, 2},
                          {1049, 210}, {1050, 210}, {1051, 211}, {-1, 0}, {-6, -1}};
    for (const auto& c : cases) EXPECT_EQ(WarUtils::ConvertTicksToSecs(c.ticks), c.secs) << c.ticks;
}

TEST(WarUtilsTime, TimeStringsPadTheSeconds) {
    struct Case {
        int32_t secs;
        const char* text;
    };
    const Case cases[] = {{210, "3:30"}, {65, "1:05"},   {0, "0:00"},
                          {59, "0:59"},  {600, "10:00"}, {6001, "100:01"}};
    for (const auto& c : cases) EXPECT_EQ(WarUtils::GetTimeStrFromTotalSecs(c.secs), c.text);
    EXPECT_EQ(WarUtils::GetTimeStrFromTicks(1050), "3:30");
    EXPECT_EQ(WarUtils::GetTimeStrFromTicks(1), "0:01");
    // 301 ticks round up to 61 seconds before being split into minutes and seconds.
    EXPECT_EQ(WarUtils::GetTimeStrFromTicks(301), "1:01");
}

TEST(WarUtilsTime, HalfTickTruncatesThenAddsOne) {
    struct Case {
        int32_t tick, half;
    };
    // The value is tick / 2 + 1 with the fraction cut towards zero, so -1 gives 0 + 1 = 1 and 3
    // gives 1 + 1 = 2.
    const Case cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 2}, {10, 6}, {-1, 1}, {-3, 0}};
    for (const auto& c : cases) EXPECT_EQ(WarUtils::CalHalfTick(c.tick), c.half) << c.tick;
}

TEST(WarUtilsText, SquadNameJoinsTheLocalisedUnitNameAndSuffix) {
    auto localise = [](std::string_view key) {
        // Any key other than CENTURY comes back in angle brackets, so the expected text shows that
        // the unit name and the suffix went through the lookup and the space between them did not.
        return key == "CENTURY" ? std::string("Centurie") : "<" + std::string(key) + ">";
    };
    EXPECT_EQ(WarUtils::GetSquadName("Swordsmen", localise), "<Swordsmen> Centurie");
}

// ---- Economy tables ----

TEST(WarUtilsEconomy, TablesHoldThePricesAndRewardsMasked) {
    struct Table {
        // Held by reference, so the checks read the real table entries and their masks, not
        // copies.
        const std::array<core::E2SctInt, WarUtils::LEVEL_TABLE_SIZE>& entries;
        std::array<int32_t, 9> values;
        const char* name;
    };
    const Table tables[] = {
        {WarUtils::COINS_COST_REFS_LEVELS,
         {50, 200, 450, 2000, 3000, 7200, 10500, 19200, 28800},
         "gold costs"},
        {WarUtils::DIAMONDS_COST_REFS_LEVELS, {1, 12, 24, 48, 70, 180, 280, 416, 774}, "gem costs"},
        {WarUtils::COINS_REWARDS_REFS_LEVELS, {50, 100, 150, 200, 250, 300, 350, 400, 450}, "gold rewards"},
        {WarUtils::DIAMONDS_REWARDS_REFS_LEVELS, {2, 4, 6, 8, 10, 12, 14, 16, 18}, "gem rewards"},
    };
    // Starts with the mask of the single task reward, so the tables are checked against it as well
    // as against each other.
    std::set<int32_t> masks{WarUtils::TASK_REWARDS_DIAMONDS.Mask()};
    for (const auto& table : tables)
        for (size_t k = 0; k < table.values.size(); ++k) {
            const core::E2SctInt& entry = table.entries[k];
            EXPECT_EQ(entry.GetVal(), table.values[k]) << table.name << " " << k;
            // An entry whose stored form equals its value would be readable in memory despite the
            // wrapper.
            EXPECT_NE(entry.Masked(), entry.GetVal()) << table.name << " " << k << " is held in plain form";
            masks.insert(entry.Mask());
        }
    // Four tables of nine entries plus the task reward make 37, and two entries sharing a mask
    // would lower the count.
    EXPECT_EQ(masks.size(), 37u);  // every entry has a mask of its own
    EXPECT_EQ(WarUtils::TASK_REWARDS_DIAMONDS.GetVal(), 10);
}

// ---- Strings ----

TEST(WarUtilsStrings, SerializedLayout) {
    core::BinaryWriter empty;
    WarUtils::SerializeString(empty, "");
    EXPECT_EQ(empty.Bytes(), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));

    core::BinaryWriter ab;
    WarUtils::SerializeString(ab, "ab");
    // The first four bytes are the payload length in bytes, 4 for two letters, and the rest is two
    // bytes per letter, low byte first. GetBytesFromString gives the same payload without the
    // count.
    EXPECT_EQ(ab.Bytes(), (std::vector<uint8_t>{0x04, 0x00, 0x00, 0x00, 0x61, 0x00, 0x62, 0x00}));
    EXPECT_EQ(WarUtils::GetBytesFromString("ab"), (std::vector<uint8_t>{0x61, 0x00, 0x62, 0x00}));
    EXPECT_TRUE(WarUtils::GetBytesFromString("").empty());
}

TEST(WarUtilsStrings, RoundTripsThroughRecordsAndRawBytes) {
    // The samples mix one-byte, three-byte and four-byte UTF-8 sequences, which take different
    // paths into two-byte units.
    const std::string texts[] = {"", "Swordsmen", "\xE5\x8D\x81\xE5\xAD\x97\xE5\x86\x9B",
                                 "clef \xF0\x9D\x84\x9E"};
    core::BinaryWriter writer;
    for (const auto& text : texts) WarUtils::SerializeString(writer, text);
    core::BinaryReader reader(writer.Bytes(), "test");
    for (const auto& text : texts) {
        EXPECT_EQ(WarUtils::DeserializeBytesToString(reader, "name"), text);
        EXPECT_EQ(WarUtils::GetStringFromBytes(WarUtils::GetBytesFromString(text)), text);
    }
    // Reaching the end exactly shows that each read consumed what its write produced.
    EXPECT_TRUE(reader.AtEnd());
    // A character outside the basic plane takes two code units, four bytes.
    EXPECT_EQ(WarUtils::GetBytesFromString("\xF0\x9D\x84\x9E").size(), 4u);
}

TEST(WarUtilsStrings, ZeroCountReadsEmptyAndBadCountsThrow) {
    const std::vector<uint8_t> zero{0, 0, 0, 0, 0x61, 0x00};
    core::BinaryReader zeroReader(zero, "test");
    EXPECT_EQ(WarUtils::DeserializeBytesToString(zeroReader, "name"), "");
    // The two bytes after the count must stay unread for whatever follows.
    EXPECT_EQ(zeroReader.Position(), 4u);

    // Three bytes are announced and three are there, so the failure can come only from a count
    // that is not a whole number of two-byte units.
    const std::vector<uint8_t> odd{3, 0, 0, 0, 0x61, 0x00, 0x62};
    core::BinaryReader oddReader(odd, "DB/N");
    // Caught by hand instead of with EXPECT_THROW because the message is examined too: it has to
    // carry the reader's source name and the field name.
    try {
        WarUtils::DeserializeBytesToString(oddReader, "opponent name");
        FAIL() << "an odd byte count was accepted";
    } catch (const core::DataError& e) {
        EXPECT_NE(std::string(e.what()).find("DB/N"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("opponent name"), std::string::npos) << e.what();
    }

    // An even count passes the first test but runs past the data, eight bytes against two, and
    // must throw rather than return a shortened text.
    const std::vector<uint8_t> tooLong{8, 0, 0, 0, 0x61, 0x00};
    core::BinaryReader longReader(tooLong, "test");
    EXPECT_THROW(WarUtils::DeserializeBytesToString(longReader, "name"), core::DataError);

    // Raw bytes carry no count, so here the length of the input itself is checked for being even.
    const uint8_t oddBytes[] = {0x61, 0x00, 0x62};
    EXPECT_THROW(WarUtils::GetStringFromBytes(oddBytes), core::DataError);
}

}  // namespace
}  // namespace battle
