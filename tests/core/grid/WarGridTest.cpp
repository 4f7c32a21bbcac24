/*
 * Checks the static geometry helpers of a row and column grid: segment intersection, angles,
 * directions and facings. Segment results are compared with an independent integer solver over all
 * pairs on a small grid. Directions are reduced either to an index into four or eight unit steps
 * or to a signed key that selects the neighbouring cells to test for a move. Facings are
 * quaternions that turn a fixed zero direction onto a grid direction. Rows grow downward, so a
 * negative row step means up.
 */
#include "core/grid/WarGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

namespace core {
namespace {

// ---- Segments ----

// Independent exact reference for closed, non-degenerate segments: solve the two lines with
// integer fractions, and compare projections when they are collinear.
int64_t Cross(int64_t ax, int64_t ay, int64_t bx, int64_t by) {
    // Zero means the two vectors are parallel, and otherwise the sign tells which side b lies on.
    // The 64-bit arguments keep the products exact.
    return ax * by - ay * bx;
}

bool FractionInUnitRange(int64_t num, int64_t den) {
    // The test is 0 <= num / den <= 1 without dividing. Flipping both signs keeps the ratio, so -9
    // / -6 becomes 9 / 6 and is rejected because 9 > 6. The caller must rule out a zero den.
    if (den < 0) num = -num, den = -den;
    return num >= 0 && num <= den;
}

bool ReferenceIntersect(WarPos p1, WarPos p2, WarPos q1, WarPos q2) {
    int64_t d1x = p2.Row - p1.Row, d1y = p2.Col - p1.Col;
    int64_t d2x = q2.Row - q1.Row, d2y = q2.Col - q1.Col;
    int64_t wx = q1.Row - p1.Row, wy = q1.Col - p1.Col;
    int64_t den = Cross(d1x, d1y, d2x, d2y);
    // Not parallel, so the lines meet in one point, and each fraction says how far along its
    // segment that point lies. For (0,0)-(1,1) and (0,3)-(3,0), den is -6 and the first numerator
    // is -9, so the point is at 1.5 and past the end.
    if (den != 0)
        return FractionInUnitRange(Cross(wx, wy, d2x, d2y), den) &&
               FractionInUnitRange(Cross(wx, wy, d1x, d1y), den);
    if (Cross(wx, wy, d1x, d1y) != 0) return false;  // parallel, apart
    // These are projections onto the first segment, scaled so that p1 is at 0 and p2 at len, which
    // avoids a division.
    int64_t t0 = wx * d1x + wy * d1y;
    int64_t t1 = (q2.Row - p1.Row) * d1x + (q2.Col - p1.Col) * d1y;
    int64_t len = d1x * d1x + d1y * d1y;
    // The intervals overlap when the larger start is not beyond the smaller end; equality counts
    // as touching. For (0,0)-(0,4) and (0,5)-(0,7) the values are 20, 28 and len 16, and 20 <= 16
    // fails.
    return std::max(std::min(t0, t1), int64_t{0}) <= std::min(std::max(t0, t1), len);
}

TEST(WarGridSegments, OneSegmentCrossingTheOthersLineIsNotEnough) {
    // (0,3)-(3,0) straddles the line of (0,0)-(1,1) and the boxes overlap, but the short
    // segment stops at (1,1), before the crossing point (1.5, 1.5).
    EXPECT_FALSE(WarGrid::CheckIsTwoSegmentsIntersect({0, 0}, {1, 1}, {0, 3}, {3, 0}));
    // The segments are swapped so that the one falling short is tested in either argument
    // position.
    EXPECT_FALSE(WarGrid::CheckIsTwoSegmentsIntersect({0, 3}, {3, 0}, {0, 0}, {1, 1}));
    EXPECT_TRUE(WarGrid::CheckIsTwoSegmentsIntersect({0, 0}, {2, 2}, {0, 3}, {3, 0}));
}

TEST(WarGridSegments, AgreesWithAnExactReferenceOnEverySmallSegmentPair) {
    // Sixteen points give 240 directed segments and so 57600 ordered pairs, which include every
    // order of endpoints and arguments.
    std::vector<WarPos> points;
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t c = 0; c < 4; ++c) points.emplace_back(r, c);
    int mismatches = 0;
    for (WarPos a : points)
        for (WarPos b : points) {
            // Segments of zero length are left out, because the reference does not cover them.
            if (a == b) continue;
            for (WarPos c : points)
                for (WarPos d : points) {
                    if (c == d) continue;
                    bool expected = ReferenceIntersect(a, b, c, d);
                    // The counter moves only on a mismatch, and only the first five are printed.
                    // The total is still complete for the check at the end.
                    if (WarGrid::CheckIsTwoSegmentsIntersect(a, b, c, d) != expected && ++mismatches <= 5)
                        ADD_FAILURE() << "(" << a.Row << "," << a.Col << ")-(" << b.Row << "," << b.Col
                                      << ") vs (" << c.Row << "," << c.Col << ")-(" << d.Row << "," << d.Col
                                      << ") expected " << expected;
                }
        }
    EXPECT_EQ(mismatches, 0);
}

TEST(WarGridSegments, CollinearSegmentsMeetOnlyWhenTheyOverlapOrTouch) {
    // Sharing just the endpoint (0,4) counts as meeting.
    EXPECT_TRUE(WarGrid::CheckIsTwoSegmentsIntersect({0, 0}, {0, 4}, {0, 4}, {0, 7}));
    EXPECT_TRUE(WarGrid::CheckIsTwoSegmentsIntersect({0, 0}, {0, 4}, {0, 2}, {0, 3}));
    EXPECT_FALSE(WarGrid::CheckIsTwoSegmentsIntersect({0, 0}, {0, 4}, {0, 5}, {0, 7}));
    EXPECT_FALSE(WarGrid::CheckIsTwoSegmentsIntersect({0, 0}, {2, 2}, {3, 3}, {5, 5}));
}

TEST(WarGrid, NotObtuseAngleIncludesTheRightAngle) {
    EXPECT_TRUE(WarGrid::CheckIfIsNotObtuseAngle(1, 0, 1, 1));
    // The dot product is 0 here, and only a negative one means an obtuse angle.
    EXPECT_TRUE(WarGrid::CheckIfIsNotObtuseAngle(1, 0, 0, 1));
    EXPECT_FALSE(WarGrid::CheckIfIsNotObtuseAngle(1, 0, -1, 1));
    EXPECT_FALSE(WarGrid::CheckIfIsNotObtuseAngle(0, 2, 0, -3));
}

TEST(WarGrid, NearestPosToTargetKeepsTheFirstOnATie) {
    WarPos target(0, 0);
    // Distance is the larger of the row and column offsets, so (3,1) is at 3 and (-2,2) at 2.
    EXPECT_EQ(WarGrid::GetNearestPosToTarget(target, {3, 1}, {-2, 2}), WarPos(-2, 2));
    EXPECT_EQ(WarGrid::GetNearestPosToTarget(target, {3, 1}, {0, 3}), WarPos(3, 1));  // both at 3
    EXPECT_EQ(WarGrid::GetNearestPosToTarget(target, {1, 1}, {0, 4}), WarPos(1, 1));
}

// ---- Directions ----

TEST(WarGridDirections, OrientationIndexFavoursColumnsOnDiagonals) {
    struct Case {
        WarPos dir;
        int32_t index;
    };
    // The row decides only when its size is strictly larger: (-3,2) is up, while (-2,2) goes by
    // its column and is right. The zero direction comes out as left.
    const Case cases[] = {
        {{2, 2}, WarGrid::ORIENTATION_INDEX_RIGHT}, {{-2, 2}, WarGrid::ORIENTATION_INDEX_RIGHT},
        {{-3, 2}, WarGrid::ORIENTATION_INDEX_UP},   {{0, 0}, WarGrid::ORIENTATION_INDEX_LEFT},
        {{1, 0}, WarGrid::ORIENTATION_INDEX_DOWN},  {{-2, -2}, WarGrid::ORIENTATION_INDEX_LEFT},
        {{3, -2}, WarGrid::ORIENTATION_INDEX_DOWN}, {{0, -4}, WarGrid::ORIENTATION_INDEX_LEFT},
        {{-1, 0}, WarGrid::ORIENTATION_INDEX_UP},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WarGrid::GetOrientationIndex(c.dir), c.index) << c.dir.Row << "," << c.dir.Col;
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(WarGrid::GetOrientationIndex(WarGrid::FOUR_ORIENTATION_REFS_DIRS[static_cast<size_t>(i)]),
                  i);
}

TEST(WarGridDirections, OrientationKeyClampsEachAxis) {
    struct Case {
        WarPos dir;
        int32_t key;
    };
    // The key is ten times the sign of the row plus the sign of the column, so (-2,4) gives -10 +
    // 1 = -9. Step lengths do not matter.
    const Case cases[] = {{{0, -5}, -1}, {{3, 7}, 11}, {{-9, -1}, -11}, {{-2, 4}, -9},
                          {{0, 0}, 0},   {{6, 0}, 10}, {{4, -4}, 9},    {{-1, 0}, -10}};
    for (const auto& c : cases)
        EXPECT_EQ(WarGrid::GetOrientationKey(c.dir), c.key) << c.dir.Row << "," << c.dir.Col;
    // The direction runs from the first position to the second: (-3,4), hence -9.
    EXPECT_EQ(WarGrid::GetOrientationKey(WarPos(5, 5), WarPos(2, 9)), -9);
}

TEST(WarGridDirections, DirectionTablesAreTheUnitSteps) {
    // The first four entries agree in both tables, so a main direction's index can be used with
    // either.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(WarGrid::EIGHT_ORIENTATION_REFS_DIRS[i], WarGrid::FOUR_ORIENTATION_REFS_DIRS[i]);
    EXPECT_EQ(WarGrid::EIGHT_ORIENTATION_REFS_DIRS[WarGrid::ORIENTATION_INDEX_LEFT_UP], WarPos(-1, -1));
    EXPECT_EQ(WarGrid::EIGHT_ORIENTATION_REFS_DIRS[WarGrid::ORIENTATION_INDEX_RIGHT_UP], WarPos(-1, 1));
    EXPECT_EQ(WarGrid::EIGHT_ORIENTATION_REFS_DIRS[WarGrid::ORIENTATION_INDEX_RIGHT_DOWN], WarPos(1, 1));
    EXPECT_EQ(WarGrid::EIGHT_ORIENTATION_REFS_DIRS[WarGrid::ORIENTATION_INDEX_LEFT_DOWN], WarPos(1, -1));

    // A set drops duplicates, so its size shows whether a step is repeated.
    std::set<WarPos> group(WarGrid::FORM_GROUP_MOVEMENT_CHECK_POINTS.begin(),
                           WarGrid::FORM_GROUP_MOVEMENT_CHECK_POINTS.end());
    EXPECT_EQ(group.size(), 9u);  // the mover and all eight neighbours, once each
    EXPECT_EQ(WarGrid::FORM_GROUP_MOVEMENT_CHECK_POINTS[0], WarPos(0, 0));
    EXPECT_EQ(WarGrid::FORM_GROUP_MOVEMENT_CHECK_POINTS[4], WarPos(1, 0));
}

TEST(WarGridDirections, CheckPointsAreAheadThenItsLeftThenItsRight) {
    // The eight steps in counter-clockwise order as seen on screen (rows grow downward).
    const WarPos ring[8] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}};
    for (int i = 0; i < 8; ++i) {
        WarPos ahead = ring[i];
        int32_t key = WarGrid::GetOrientationKey(ahead);
        auto points = WarGrid::MovementCheckPointListDict[key];
        ASSERT_EQ(points.size(), 3u) << key;
        EXPECT_EQ(points[0], ahead) << key;
        EXPECT_EQ(points[1], ring[(i + 1) % 8]) << key;
        // Adding 7 modulo 8 goes one step back without a negative index. For up, at i = 0, the
        // right-hand neighbour is ring[7], which is (-1,1).
        EXPECT_EQ(points[2], ring[(i + 7) % 8]) << key;
    }
    // Standing still is a known key with no cells to check, whereas looking up an unknown key such
    // as 12 throws.
    EXPECT_TRUE(WarGrid::MovementCheckPointListDict[0].empty());
    EXPECT_TRUE(WarGrid::MovementCheckPointListDict.Contains(-9));
    EXPECT_FALSE(WarGrid::MovementCheckPointListDict.Contains(2));
    EXPECT_THROW(WarGrid::MovementCheckPointListDict[12], std::out_of_range);
}

// ---- Facing ----

void ExpectSameRotation(const platform::Quat& a, const platform::Quat& b) {
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1. This holds for unit quaternions.
    float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    EXPECT_NEAR(dot, 1.0f, 1e-6f);
}

TEST(WarGridFacing, EulerAngleIsAHalfAngleTurnAboutTheViewAxis) {
    platform::Quat q = WarGrid::GetQuaternionByEulerAngles(90.0f);
    EXPECT_FLOAT_EQ(q.x, 0.0f);
    EXPECT_FLOAT_EQ(q.y, 0.0f);
    // A quaternion stores half the turn, so 90 degrees appears as the sine and cosine of 45.
    EXPECT_FLOAT_EQ(q.z, std::sin(static_cast<float>(M_PI) / 4.0f));
    EXPECT_FLOAT_EQ(q.w, std::cos(static_cast<float>(M_PI) / 4.0f));
    platform::Quat half = WarGrid::GetQuaternionByEulerAngles(180.0f);
    EXPECT_FLOAT_EQ(half.z, 1.0f);
    // The cosine of a rounded pi / 2 is not exactly zero, hence the tolerance.
    EXPECT_NEAR(half.w, 0.0f, 1e-7f);
}

TEST(WarGridFacing, ADirectionsFacingTurnsTheZeroDirectionOntoIt) {
    // The steps differ in length and slope, and only their direction may affect the facing.
    const WarPos steps[] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}, {-1, 1}, {2, -1}, {3, 3}, {-1, -4}};
    for (WarPos step : steps) {
        // A rotation keeps length, so the expected vector is scaled to length 1 before the
        // comparison.
        platform::Vec2 want = glm::normalize(step.ConvertToVector2());
        platform::Vec3 got =
            WarGrid::GetQuaternionByDir(step) * platform::Vec3(WarGrid::ZERO_DIRECTION, 0.0f);
        EXPECT_NEAR(got.x, want.x, 1e-5f) << step.Row << "," << step.Col;
        EXPECT_NEAR(got.y, want.y, 1e-5f) << step.Row << "," << step.Col;
        EXPECT_NEAR(got.z, 0.0f, 1e-6f);
    }
}

TEST(WarGridFacing, MainDirectionsMatchTheFacingTable) {
    for (int32_t i = 0; i < 4; ++i) {
        auto k = static_cast<size_t>(i);
        // Lookup and table must be identical, while the facing computed from a direction may
        // differ by rounding or overall sign.
        EXPECT_EQ(WarGrid::GetQuaternionByOrientationIndex(i), WarGrid::FOUR_ORIENTATION_REFS_QUATERNION[k]);
        EXPECT_EQ(WarGrid::FOUR_ORIENTATION_REFS_QUATERNION[k],
                  WarGrid::GetQuaternionByEulerAngles(WarGrid::FOUR_ORIENTATION_REFS_EULER[k]));
        ExpectSameRotation(WarGrid::GetQuaternionByDir(WarGrid::FOUR_ORIENTATION_REFS_DIRS[k]),
                           WarGrid::FOUR_ORIENTATION_REFS_QUATERNION[k]);
    }
    EXPECT_THROW(WarGrid::GetQuaternionByOrientationIndex(4), std::out_of_range);
    EXPECT_THROW(WarGrid::GetQuaternionByOrientationIndex(-1), std::out_of_range);
}

TEST(WarGridFacing, ZeroDirectionGivesTheIdentityNotNaN) {
    // A zero vector has no direction, and normalising it would divide by zero. Both overloads, for
    // grid positions and for float vectors, have to handle that case.
    for (platform::Quat q :
         {WarGrid::GetQuaternionByDir(WarPos(0, 0)), WarGrid::GetQuaternionByDir(platform::Vec2(0.0f))}) {
        EXPECT_EQ(q.x, 0.0f);
        EXPECT_EQ(q.y, 0.0f);
        EXPECT_EQ(q.z, 0.0f);
        EXPECT_EQ(q.w, 1.0f);
    }
}

}  // namespace
}  // namespace core
