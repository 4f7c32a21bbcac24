/*
 * Checks WarRect, a grid rectangle given as min row, min column, max row, max column with all four
 * bounds inside it. Instance methods such as Expand, the turns and Intersect are tested for the
 * resulting bounds, and the static helpers for distances, nearest points and segment crossings.
 * Most tests run a table of hand-computed cases and print the rectangle or point on failure. The
 * turns are instead compared with a slow reference that turns every cell. Distances count the
 * larger of the row and column differences, which decides several of the tie cases.
 */
#include "core/grid/WarRect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <numeric>

namespace core {
namespace {

// Bounding box of every cell of `rect` after `turn`, the definition the rectangle turns must match.
template <typename Turn>
WarRect TurnCellByCell(const WarRect& rect, Turn turn) {
    // Starting from an inside-out box lets the first turned cell set all four bounds through min
    // and max. The rectangle needs at least one cell: with none, the loops do not run and the
    // inside-out box comes back.
    WarRect out(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (int32_t r = rect.MinRow; r <= rect.MaxRow; ++r)
        for (int32_t c = rect.MinCol; c <= rect.MaxCol; ++c) {
            WarPos p(r, c);
            turn(p);
            out.MinRow = std::min(out.MinRow, p.Row);
            out.MaxRow = std::max(out.MaxRow, p.Row);
            out.MinCol = std::min(out.MinCol, p.Col);
            out.MaxCol = std::max(out.MaxCol, p.Col);
        }
    return out;
}

TEST(WarRect, CenterTruncatesTowardZero) {
    struct Case {
        WarRect rect;
        WarPos center;
    };
    // The bounds are summed before halving. In the second case the columns give (-5 + -2) / 2 = -7
    // / 2 = -3, while min + (max - min) / 2 would give -4.
    const Case cases[] = {
        {{-3, 0, 0, 3}, {-1, 1}},  // -3 / 2 is -1, not -2
        {{-3, -5, -1, -2}, {-2, -3}},
        {{0, 0, 0, 0}, {0, 0}},
        {{2, 4, 6, 9}, {4, 6}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.rect.GetCenter(), c.center) << c.rect.ToString();
}

TEST(WarRect, SizeShortEdgeAndRange) {
    WarRect rect(0, 0, 2, 1);  // 3 rows, 2 columns
    EXPECT_EQ(rect.GetSize(), 6);
    EXPECT_EQ(rect.GetShortEdgeLen(), 2);
    EXPECT_EQ(rect.GetRange(), 1);  // (2 + 1) >> 1
    EXPECT_EQ(WarRect(5, 5, 5, 5).GetSize(), 1);
    EXPECT_EQ(WarRect(-4, -4, 0, 0).GetRange(), 4);
    // An arithmetic shift rounds down, so a rectangle shrunk past empty gets -2, not -1.
    EXPECT_EQ(WarRect(0, 0, -3, 0).GetRange(), -2);
}

TEST(WarRect, ExpandToPointGrowsOnlyTheAxesThatNeedIt) {
    WarRect rect(0, 0, 0, 0);
    rect.Expand(WarPos(-2, 3));
    EXPECT_EQ(rect, WarRect(-2, 0, 0, 3));
    rect.Expand(WarPos(4, -1));
    EXPECT_EQ(rect, WarRect(-2, -1, 4, 3));
    rect.Expand(WarPos(1, 1));
    EXPECT_EQ(rect, WarRect(-2, -1, 4, 3));
}

TEST(WarRect, ExpandByRectAndByMargins) {
    WarRect rect(0, 0, 2, 2);
    EXPECT_EQ(WarRect(rect).Expand(WarRect(-1, 1, 1, 5)), WarRect(-1, 0, 2, 5));
    EXPECT_EQ(rect + WarRect(5, -3, 6, -2), WarRect(0, -3, 6, 2));
    EXPECT_EQ(WarRect(rect).Expand(1, 2), WarRect(-1, -2, 3, 4));
    // A negative margin pulls both bounds of its axis inward: rows 0..2 shrink to 1..1 while the
    // columns stay.
    EXPECT_EQ(WarRect(rect).Expand(-1, 0), WarRect(1, 0, 1, 2));
}

TEST(WarRect, ContainsIsInclusiveOnAllFourBounds) {
    WarRect rect(-1, 2, 3, 4);
    for (WarPos inside : {WarPos(-1, 2), WarPos(3, 4), WarPos(-1, 4), WarPos(1, 3)})
        EXPECT_TRUE(rect.Contains(inside)) << inside.Row << "," << inside.Col;
    // Each of these points breaks exactly one bound, in the order min row, max row, max-side and
    // min-side columns being tried separately, so a single wrong comparison shows up.
    for (WarPos outside : {WarPos(-2, 3), WarPos(4, 3), WarPos(0, 1), WarPos(0, 5)})
        EXPECT_FALSE(rect.Contains(outside)) << outside.Row << "," << outside.Col;
}

TEST(WarRect, TurnsMatchTurningEveryCell) {
    const WarRect rects[] = {{0, 0, 1, 2}, {-3, 2, 0, 6}, {2, -4, 2, -4}, {-2, -1, 3, 0}};
    for (const auto& rect : rects) {
        // The turns work in place, so each one runs on a copy and the table entry stays usable for
        // the next check and the failure text.
        EXPECT_EQ(WarRect(rect).TurnRight90(), TurnCellByCell(rect, [](WarPos& p) { p.TurnRight90(); }))
            << rect.ToString();
        EXPECT_EQ(WarRect(rect).Turn180(), TurnCellByCell(rect, [](WarPos& p) { p.Turn180(); }))
            << rect.ToString();
    }
    // A turn maps (row, col) to (col, -row), so the negated row bounds swap roles: rows 0..1
    // become columns -1..0, and columns 0..2 become rows 0..2.
    EXPECT_EQ(WarRect(0, 0, 1, 2).TurnRight90(), WarRect(0, -1, 2, 0));
}

TEST(WarRect, IntersectKeepsTheOverlapAndZeroesAnEmptyOne) {
    EXPECT_EQ(WarRect(0, 0, 4, 4).Intersect(WarRect(2, -1, 6, 3)), WarRect(2, 0, 4, 3));
    EXPECT_EQ(WarRect(0, 0, 4, 4).Intersect(WarRect(4, 4, 9, 9)), WarRect(4, 4, 4, 4));
    // Empty on one axis only is still empty; the result is the all-zero rectangle.
    EXPECT_EQ(WarRect(3, 3, 4, 4).Intersect(WarRect(3, 6, 4, 8)), WarRect(0, 0, 0, 0));
    // Because bounds are inclusive, the all-zero rectangle still has a size of one cell. A caller
    // cannot tell an empty result from a real overlap at cell (0, 0) by the rectangle alone;
    // CalIntersectSizeBetweenTowRect reports 0 for no overlap.
    EXPECT_EQ(WarRect(3, 3, 4, 4).Intersect(WarRect(6, 3, 8, 4)), WarRect(0, 0, 0, 0));
}

TEST(WarRect, ResetAndToString) {
    WarRect rect(1, -2, 3, 4);
    EXPECT_EQ(rect.ToString(), "1 ; -2 : 3 ; 4");
    EXPECT_EQ(rect.Reset(), WarRect());
}

TEST(WarRect, ScaleAndTranslate) {
    EXPECT_EQ(WarRect(1, -2, 3, 4) * 2, WarRect(2, -4, 6, 8));
    // Each bound is divided by itself and truncates toward zero, so min column -1 becomes 0 and
    // min row -3 becomes -1.
    EXPECT_EQ(WarRect(-3, -1, 3, 5) / 2, WarRect(-1, 0, 1, 2));
    EXPECT_EQ(WarRect::TranslateRect(WarRect(1, 1, 2, 3), WarPos(-1, 4)), WarRect(0, 5, 1, 7));
}

TEST(WarRect, NearestCellAndDistanceToAPosition) {
    WarRect rect(0, 0, 4, 6);
    struct Case {
        WarPos point;
        WarPos nearest;
        int32_t dist;
    };
    // The nearest cell is the point with each coordinate clamped to the bounds, and a point inside
    // is its own nearest cell. For {-1, 10} the row is off by 1 and the column by 4, so the
    // distance is 4.
    const Case cases[] = {
        {{2, 3}, {2, 3}, 0},   {{4, 6}, {4, 6}, 0},
        {{-3, 2}, {0, 2}, 3},  {{7, 9}, {4, 6}, 3},  // diagonal: the larger axis difference
        {{-1, 10}, {0, 6}, 4}, {{5, -2}, {4, 0}, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WarRect::GetNearestPosOnRect(rect, c.point), c.nearest)
            << c.point.Row << "," << c.point.Col;
        EXPECT_EQ(WarRect::CalDistBetweenRectAndPos(rect, c.point), c.dist)
            << c.point.Row << "," << c.point.Col;
    }
}

TEST(WarRect, IntersectSizeCountsSharedCells) {
    struct Case {
        WarRect a, b;
        int32_t size;
    };
    const Case cases[] = {
        {{0, 0, 4, 4}, {2, 2, 6, 6}, 9}, {{0, 0, 4, 4}, {4, 4, 6, 6}, 1},  {{0, 0, 4, 4}, {5, 0, 6, 4}, 0},
        {{0, 0, 4, 4}, {1, 1, 2, 2}, 4}, {{0, 0, 4, 4}, {-2, 5, 9, 9}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WarRect::CalIntersectSizeBetweenTowRect(c.a, c.b), c.size)
            << c.a.ToString() << " / " << c.b.ToString();
        EXPECT_EQ(WarRect::CalIntersectSizeBetweenTowRect(c.b, c.a), c.size);
    }
}

TEST(WarRect, GapBetweenRectsSubtractsTwiceTheExtentsAndThree) {
    struct Case {
        WarRect a, b;
        int32_t gap;
    };
    // The start value is the distance between the centres, and the result never drops below 0 in
    // these cases: the last pair has centres 3 apart, and 3 - 2 x (6 + 6) - 3 is negative. The
    // figure is not the number of free cells: the fourth pair has 17 empty columns between its
    // rectangles and still gives 9.
    const Case cases[] = {
        {{0, 0, 0, 0}, {0, 5, 0, 5}, 2},
        {{0, 0, 0, 0}, {0, 3, 0, 3}, 0},
        {{0, 0, 0, 0}, {-9, 1, -9, 1}, 6},
        {{0, 0, 2, 2}, {0, 20, 2, 22}, 9},  // 20 - 2 x (2 + 2) - 3
        // Centre column of -3..0 is -1 (toward zero): 21 - 2 x 3 - 3.
        {{0, -3, 0, 0}, {0, 20, 0, 20}, 12},
        {{0, 0, 6, 6}, {3, 3, 9, 9}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WarRect::CalDistBetweenTowRect(c.a, c.b), c.gap)
            << c.a.ToString() << " / " << c.b.ToString();
        EXPECT_EQ(WarRect::CalDistBetweenTowRect(c.b, c.a), c.gap);
    }
}

TEST(WarRect, NearestEdgeCenterPrefersTheHorizontalEdgeOnATie) {
    WarRect rect(0, 0, 4, 6);  // centre (2, 3)
    struct Case {
        WarPos point;
        WarPos expected;
    };
    // One horizontal and one vertical edge middle compete, each on the point's side of the centre.
    // The distance is the larger axis difference: from {6, 7} to {4, 3} it is max(2, 4) = 4 and to
    // {2, 6} it is max(4, 1) = 4. Straight-line distance would break that tie in favour of the
    // right edge.
    const Case cases[] = {
        {{10, 3}, {4, 3}},  // below: bottom edge middle
        {{-5, 2}, {0, 3}},  // above: top edge middle
        {{2, -5}, {2, 0}},  // left: left edge middle
        {{5, 8}, {2, 6}},   // right edge middle is strictly nearer (3 against 5)
        {{6, 7}, {4, 3}},   // both at 4: the horizontal edge wins
        {{2, 3}, {4, 3}},   // the centre itself: bottom middle at 2, right middle at 3
    };
    for (const auto& c : cases)
        EXPECT_EQ(WarRect::GetNearestPosOnEdgeCenter(rect, c.point), c.expected)
            << c.point.Row << "," << c.point.Col;
}

TEST(WarRect, CornersOnThePointsSideAndFarthestFromIt) {
    WarRect rect(0, 0, 4, 6);  // centre (2, 3)
    // Row and column are decided separately by the side of the centre the point lies on, and a
    // point on a centre line takes the max bound.
    EXPECT_EQ(WarRect::GetNearestPosOnEdgeConner(rect, WarPos(1, 1)), WarPos(0, 0));
    EXPECT_EQ(WarRect::GetNearestPosOnEdgeConner(rect, WarPos(3, -9)), WarPos(4, 0));
    EXPECT_EQ(WarRect::GetNearestPosOnEdgeConner(rect, WarPos(-5, 5)), WarPos(0, 6));
    EXPECT_EQ(WarRect::GetNearestPosOnEdgeConner(rect, WarPos(2, 3)), WarPos(4, 6));  // on both centre lines

    EXPECT_EQ(WarRect::GetFarestConnerForPoint(rect, WarPos(1, 5)), WarPos(4, 0));
    EXPECT_EQ(WarRect::GetFarestConnerForPoint(rect, WarPos(10, -10)), WarPos(0, 6));
    // Here too each axis picks its own farther bound: row 3 is 3 from row 0 but 1 from row 4, and
    // column 1 is 5 from column 6 but 1 from column 0, which gives (0, 6).
    EXPECT_EQ(WarRect::GetFarestConnerForPoint(rect, WarPos(3, 1)), WarPos(0, 6));
    EXPECT_EQ(WarRect::GetFarestConnerForPoint(rect, WarPos(2, 3)), WarPos(4, 6));  // equally far: the max
}

TEST(WarRect, SegmentAgainstRectEdges) {
    WarRect rect(0, 0, 4, 4);
    struct Case {
        WarPos a, b;
        bool crosses;
        const char* what;
    };
    // Only contact with an edge counts, so a segment wholly inside yields false. The two corner
    // cases differ in where they reach row 0: the one from {-1, 2} does so at column 3.33, within
    // 0..4, and the one from {-2, 3} at column 5.67, past the edge.
    const Case cases[] = {
        {{-2, 2}, {6, 2}, true, "straight through"},
        {{2, 2}, {7, 9}, true, "from inside to outside"},
        {{1, 1}, {3, 2}, false, "wholly inside"},
        {{-3, -3}, {-1, 9}, false, "wholly outside above"},
        {{-1, 2}, {2, 6}, true, "clipping the top right corner"},
        {{-2, 3}, {1, 7}, false, "passing beside the corner"},
        {{0, 6}, {4, 6}, false, "parallel to the right edge"},
        {{0, 4}, {4, 8}, true, "touching at a corner"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WarRect::CheckSegmentIntersectRect(c.a, c.b, rect), c.crosses) << c.what;
        EXPECT_EQ(WarRect::CheckSegmentIntersectRect(c.b, c.a, rect), c.crosses) << c.what << " (reversed)";
    }
}

}  // namespace
}  // namespace core
