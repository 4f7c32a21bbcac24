/*
 * Works out sizes, distances, overlaps and turns on cell rectangles whose two bounds both belong
 * to the block, which is why cell counts add 1 to max minus min. The in-place operations return
 * the object itself so calls can be chained, while the static helpers build on Contains, GetCenter
 * and WarGrid's distance and segment tests. Bounds are not put in order here: an inverted
 * rectangle contains no cell and passes through the formulas as it stands.
 */
#include "core/grid/WarRect.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

#include "core/grid/WarGrid.h"

namespace core {

WarPos WarRect::GetCenter() const {
    return {(MinRow + MaxRow) / 2, (MinCol + MaxCol) / 2};
}

// Multiplies inclusive counts: rows 0..2 and columns 0..3 give 3 x 4 = 12.
int32_t WarRect::GetSize() const {
    return (MaxRow - MinRow + 1) * (MaxCol - MinCol + 1);
}

int32_t WarRect::GetShortEdgeLen() const {
    return std::min(MaxRow - MinRow + 1, MaxCol - MinCol + 1);
}

// Uses extents, not cell counts: rows 0..2 and columns 0..3 give (2 + 3) >> 1 = 2, and a single
// cell gives 0.
int32_t WarRect::GetRange() const {
    return (MaxRow + MaxCol - MinRow - MinCol) >> 1;
}

// The else-if is enough because a cell cannot lie beyond both bounds of an ordered axis. A default
// rectangle already holds the cell (0, 0), so growing one keeps the origin inside; start from the
// first cell for a tight extent.
WarRect& WarRect::Expand(WarPos pos) {
    if (MinRow > pos.Row)
        MinRow = pos.Row;
    else if (MaxRow < pos.Row)
        MaxRow = pos.Row;
    if (MinCol > pos.Col)
        MinCol = pos.Col;
    else if (MaxCol < pos.Col)
        MaxCol = pos.Col;
    return *this;
}

WarRect& WarRect::Expand(const WarRect& other) {
    MinRow = std::min(MinRow, other.MinRow);
    MinCol = std::min(MinCol, other.MinCol);
    MaxRow = std::max(MaxRow, other.MaxRow);
    MaxCol = std::max(MaxCol, other.MaxCol);
    return *this;
}

WarRect& WarRect::Expand(int32_t rows, int32_t cols) {
    MinRow -= rows;
    MaxRow += rows;
    MinCol -= cols;
    MaxCol += cols;
    return *this;
}

WarRect& WarRect::Reset() {
    return *this = WarRect();
}

bool WarRect::Contains(WarPos pos) const {
    return MinRow <= pos.Row && pos.Row <= MaxRow && MinCol <= pos.Col && pos.Col <= MaxCol;
}

// Negating the rows reverses their order, so -MaxRow becomes the new MinCol: (1, 2, 3, 5) becomes
// (2, -3, 5, -1). The new value is complete before the assignment, so no bound is read after being
// overwritten.
WarRect& WarRect::TurnRight90() {
    *this = WarRect(MinCol, -MaxRow, MaxCol, -MinRow);
    return *this;
}

WarRect& WarRect::Turn180() {
    *this = WarRect(-MaxRow, -MaxCol, -MinRow, -MinCol);
    return *this;
}

WarRect& WarRect::Intersect(const WarRect& other) {
    WarRect overlap(std::max(MinRow, other.MinRow), std::max(MinCol, other.MinCol),
                    std::min(MaxRow, other.MaxRow), std::min(MaxCol, other.MaxCol));
    // Rectangles sharing just one row or column still overlap, because equal bounds mean one cell
    // line.
    if (overlap.MaxRow < overlap.MinRow || overlap.MaxCol < overlap.MinCol) overlap.Reset();
    return *this = overlap;
}

std::string WarRect::ToString() const {
    return fmt::format("{0} ; {1} : {2} ; {3}", MinRow, MinCol, MaxRow, MaxCol);
}

WarRect WarRect::TranslateRect(const WarRect& rect, WarPos dir) {
    return {rect.MinRow + dir.Row, rect.MinCol + dir.Col, rect.MaxRow + dir.Row, rect.MaxCol + dir.Col};
}

WarPos WarRect::GetNearestPosOnRect(const WarRect& rect, WarPos point) {
    // Not std::clamp: an inverted rectangle must not be undefined behaviour.
    int32_t row = point.Row < rect.MinRow ? rect.MinRow : (point.Row > rect.MaxRow ? rect.MaxRow : point.Row);
    int32_t col = point.Col < rect.MinCol ? rect.MinCol : (point.Col > rect.MaxCol ? rect.MaxCol : point.Col);
    return {row, col};
}

// For the rectangle (0, 0, 2, 2) and the cell (4, -1), the nearest cell is (2, 0) and the result
// is max(2, 1) = 2.
int32_t WarRect::CalDistBetweenRectAndPos(const WarRect& checkRect, WarPos checkPos) {
    if (checkRect.Contains(checkPos)) return 0;
    return WarGrid::SceneDistance(checkPos, GetNearestPosOnRect(checkRect, checkPos));
}

int32_t WarRect::CalIntersectSizeBetweenTowRect(const WarRect& rect1, const WarRect& rect2) {
    int32_t rows = std::min(rect1.MaxRow, rect2.MaxRow) - std::max(rect1.MinRow, rect2.MinRow) + 1;
    int32_t cols = std::min(rect1.MaxCol, rect2.MaxCol) - std::max(rect1.MinCol, rect2.MinCol) + 1;
    // Tested before multiplying: gaps on both axes, say -2 and -3, would otherwise give a positive
    // 6.
    if (rows <= 0 || cols <= 0) return 0;
    return rows * cols;
}

// The single cells (0, 0) and (0, 10) give a row term of -3 and a column term of 10 - 0 - 3 = 7,
// so the result is 7.
int32_t WarRect::CalDistBetweenTowRect(const WarRect& rect1, const WarRect& rect2) {
    WarPos c1 = rect1.GetCenter();
    WarPos c2 = rect2.GetCenter();
    int32_t rowTerm =
        std::abs(c1.Row - c2.Row) - 2 * ((rect1.MaxRow - rect1.MinRow) + (rect2.MaxRow - rect2.MinRow)) - 3;
    int32_t colTerm =
        std::abs(c1.Col - c2.Col) - 2 * ((rect1.MaxCol - rect1.MinCol) + (rect2.MaxCol - rect2.MinCol)) - 3;
    return std::max({0, rowTerm, colTerm});
}

// For (0, 0, 4, 4) and the point (2, 9) the candidates are (4, 2) at distance 7 and (2, 4) at
// distance 5, so (2, 4) wins.
WarPos WarRect::GetNearestPosOnEdgeCenter(const WarRect& rect, WarPos point) {
    WarPos c = rect.GetCenter();
    WarPos horizontal(point.Row >= c.Row ? rect.MaxRow : rect.MinRow, c.Col);
    WarPos vertical(c.Row, point.Col < c.Col ? rect.MinCol : rect.MaxCol);
    return WarGrid::GetNearestPosToTarget(point, horizontal, vertical);
}

WarPos WarRect::GetNearestPosOnEdgeConner(const WarRect& rect, WarPos point) {
    WarPos c = rect.GetCenter();
    return {point.Row < c.Row ? rect.MinRow : rect.MaxRow, point.Col < c.Col ? rect.MinCol : rect.MaxCol};
}

WarPos WarRect::GetFarestConnerForPoint(const WarRect& rect, WarPos pos) {
    int32_t row =
        std::abs(rect.MaxRow - pos.Row) < std::abs(rect.MinRow - pos.Row) ? rect.MinRow : rect.MaxRow;
    int32_t col =
        std::abs(rect.MaxCol - pos.Col) < std::abs(rect.MinCol - pos.Col) ? rect.MinCol : rect.MaxCol;
    return {row, col};
}

// The edges run through the coordinates of the border cells, not half a cell outside them. The
// tests stop at the first edge that is hit.
bool WarRect::CheckSegmentIntersectRect(WarPos segPos1, WarPos segPos2, const WarRect& rect) {
    const WarPos topLeft(rect.MinRow, rect.MinCol);
    const WarPos topRight(rect.MinRow, rect.MaxCol);
    const WarPos bottomLeft(rect.MaxRow, rect.MinCol);
    const WarPos bottomRight(rect.MaxRow, rect.MaxCol);
    return WarGrid::CheckIsTwoSegmentsIntersect(segPos1, segPos2, topLeft, topRight) ||
           WarGrid::CheckIsTwoSegmentsIntersect(segPos1, segPos2, topRight, bottomRight) ||
           WarGrid::CheckIsTwoSegmentsIntersect(segPos1, segPos2, bottomLeft, bottomRight) ||
           WarGrid::CheckIsTwoSegmentsIntersect(segPos1, segPos2, topLeft, bottomLeft);
}

}  // namespace core
