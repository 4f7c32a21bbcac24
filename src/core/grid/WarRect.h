#pragma once
// A block of grid cells with inclusive bounds (MinRow..MaxRow, MinCol..MaxCol): a formation's
// footprint, a search area, a formation shape's extent. A plain value; the operations named
// "Expand", "Turn...", "Intersect" and "Reset" change it in place and return it, the static
// helpers leave their arguments alone. Nothing here checks that the minimum is below the maximum.
#include <compare>
#include <cstdint>
#include <string>

#include "core/grid/WarPos.h"

namespace core {

struct WarRect {
    int32_t MinRow = 0;
    int32_t MinCol = 0;
    int32_t MaxRow = 0;
    int32_t MaxCol = 0;

    constexpr WarRect() = default;
    constexpr WarRect(int32_t minRow, int32_t minCol, int32_t maxRow, int32_t maxCol)
        : MinRow(minRow), MinCol(minCol), MaxRow(maxRow), MaxCol(maxCol) {}

    friend constexpr bool operator==(const WarRect&, const WarRect&) = default;
    friend constexpr auto operator<=>(const WarRect&, const WarRect&) = default;

    // ((MinRow + MaxRow) / 2, (MinCol + MaxCol) / 2), truncating toward zero: rows -3..0 give -1.
    WarPos GetCenter() const;
    // Number of cells.
    int32_t GetSize() const;
    // The smaller of the row count and the column count.
    int32_t GetShortEdgeLen() const;
    // (row extent + column extent) >> 1: an arithmetic shift, so it rounds down.
    int32_t GetRange() const;

    // Grows each axis just enough to hold `pos`.
    WarRect& Expand(WarPos pos);
    // Becomes the smallest rectangle holding both.
    WarRect& Expand(const WarRect& other);
    // Moves both row bounds outward by `rows` and both column bounds by `cols`; negatives shrink.
    WarRect& Expand(int32_t rows, int32_t cols);

    WarRect& Reset();
    bool Contains(WarPos pos) const;
    // The rectangle of the cells turned by WarPos::TurnRight90.
    WarRect& TurnRight90();
    // (MinRow, MinCol, MaxRow, MaxCol) becomes (-MaxRow, -MaxCol, -MinRow, -MinCol).
    WarRect& Turn180();
    // Becomes the overlap. An empty overlap becomes (0, 0, 0, 0), which Contains the cell (0, 0):
    // callers that care must test CalIntersectSizeBetweenTowRect first.
    WarRect& Intersect(const WarRect& other);

    // "MinRow ; MinCol : MaxRow ; MaxCol".
    std::string ToString() const;

    // The smallest rectangle holding both.
    friend WarRect operator+(const WarRect& a, const WarRect& b) { return WarRect(a).Expand(b); }
    // All four bounds scaled; division truncates toward zero.
    friend constexpr WarRect operator*(const WarRect& r, int32_t n) {
        return {r.MinRow * n, r.MinCol * n, r.MaxRow * n, r.MaxCol * n};
    }
    friend constexpr WarRect operator/(const WarRect& r, int32_t n) {
        return {r.MinRow / n, r.MinCol / n, r.MaxRow / n, r.MaxCol / n};
    }

    // Both corners moved by the step `dir`.
    static WarRect TranslateRect(const WarRect& rect, WarPos dir);
    // `point` clamped into the rectangle on each axis.
    static WarPos GetNearestPosOnRect(const WarRect& rect, WarPos point);
    // 0 inside; otherwise the grid distance (larger axis difference) to the nearest cell.
    static int32_t CalDistBetweenRectAndPos(const WarRect& checkRect, WarPos checkPos);
    // Cells in both; 0 when they do not overlap.
    static int32_t CalIntersectSizeBetweenTowRect(const WarRect& rect1, const WarRect& rect2);
    // The coarse gap score of target search and group AI: per axis, the distance between the
    // centres less twice both extents less 3, and the largest of 0 and the two axis terms.
    static int32_t CalDistBetweenTowRect(const WarRect& rect1, const WarRect& rect2);
    // The middle of the nearer horizontal edge or of the nearer vertical edge, whichever lies
    // strictly nearer `point` (the horizontal one on a tie).
    static WarPos GetNearestPosOnEdgeCenter(const WarRect& rect, WarPos point);
    // The corner on the point's side of each centre line; a point on a centre line takes the max.
    static WarPos GetNearestPosOnEdgeConner(const WarRect& rect, WarPos point);
    // Per axis the bound farther from `pos`; equally far takes the max.
    static WarPos GetFarestConnerForPoint(const WarRect& rect, WarPos pos);
    // Whether the segment crosses (or touches) one of the four edges; a segment wholly inside
    // crosses none.
    static bool CheckSegmentIntersectRect(WarPos segPos1, WarPos segPos2, const WarRect& rect);
};

}  // namespace core
