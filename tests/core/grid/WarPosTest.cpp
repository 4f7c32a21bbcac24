/*
 * Checks the value semantics of WarPos, a row and column pair on the grid, against results worked
 * out by hand. Arithmetic, equality, hash, turns and the conversion to a plane vector each have
 * their own test. The turns change the object and return it, so calls chain, and a test that still
 * needs the old value copies it first. The last test puts positions into containers, where
 * equality, ordering and hash all come into play.
 */
#include "core/grid/WarPos.h"

#include <gtest/gtest.h>

#include <map>
#include <unordered_set>

#include "core/MFList.h"

namespace core {
namespace {

TEST(WarPos, ArithmeticIsComponentWiseAndDivisionTruncatesTowardZero) {
    EXPECT_EQ(WarPos(1, -2) + WarPos(3, 5), WarPos(4, 3));
    EXPECT_EQ(WarPos(1, -2) - WarPos(3, 5), WarPos(-2, -7));
    EXPECT_EQ(WarPos(2, -3) * 3, WarPos(6, -9));
    EXPECT_EQ(WarPos(-3, 3) / 2, WarPos(-1, 1));
    EXPECT_EQ(WarPos(-7, 7) / -2, WarPos(3, -3));
    WarPos p(1, 1);
    p += WarPos(2, -3);
    EXPECT_EQ(p, WarPos(3, -2));
    p -= WarPos(3, -2);
    EXPECT_EQ(p, WarPos());
}

TEST(WarPos, EqualityComparesBothComponents) {
    EXPECT_TRUE(WarPos(2, 3).Equals(WarPos(2, 3)));
    EXPECT_FALSE(WarPos(2, 3).Equals(WarPos(3, 2)));
    EXPECT_NE(WarPos(2, 3), WarPos(2, 4));
}

TEST(WarPos, HashCodeIsColumnOrRowShiftedBySixteen) {
    struct Case {
        WarPos pos;
        int32_t hash;
    };
    // The row is shifted into the upper sixteen bits and the column is ORed in, so {1, 2} gives
    // 65536 | 2 = 65538. In the last case bit 16 of the column falls on a row bit: 0x30000 |
    // 0x1FFFF is 0x3FFFF, where adding would give 0x4FFFF.
    const Case cases[] = {
        {{0, 5}, 5},
        {{1, 2}, 65538},
        {{-1, 0}, static_cast<int32_t>(0xFFFF0000u)},
        // A negative column's sign bits swallow the row.
        {{0, -1}, -1},
        {{7, -1}, -1},
        {{3, 0x1FFFF}, 0x3FFFF},
    };
    for (const auto& c : cases) EXPECT_EQ(c.pos.GetHashCode(), c.hash) << c.pos.Row << "," << c.pos.Col;
}

TEST(WarPos, TurnsAreQuarterAndHalfTurnsInPlace) {
    // Up, right, down, left: each quarter turn to the right moves to the next.
    WarPos step(-1, 0);
    EXPECT_EQ(step.TurnRight90(), WarPos(0, 1));
    EXPECT_EQ(step, WarPos(0, 1));
    EXPECT_EQ(step.TurnRight90(), WarPos(1, 0));
    EXPECT_EQ(step.TurnRight90(), WarPos(0, -1));
    EXPECT_EQ(step.TurnRight90(), WarPos(-1, 0));

    WarPos p(2, -5);
    WarPos twice = p;
    // Each turn maps (row, col) to (col, -row), so (2, -5) becomes (-5, -2) and then (-2, 5).
    twice.TurnRight90().TurnRight90();
    EXPECT_EQ(WarPos(p).Turn180(), twice);
    EXPECT_EQ(WarPos(p).Turn180(), WarPos(-2, 5));
}

TEST(WarPos, PlaneVectorHasXAlongColumnsAndYUpTheScreen) {
    platform::Vec2 v = WarPos(2, 3).ConvertToVector2();
    EXPECT_FLOAT_EQ(v.x, 3.0f);
    EXPECT_FLOAT_EQ(v.y, -2.0f);
}

TEST(WarPos, WorksInTheGameListAndAsAnOrderedOrHashedKey) {
    core::MFList<WarPos> list;
    list.Add(WarPos(1, 2));
    list.Add(WarPos(3, 4));
    EXPECT_EQ(list.IndexOf(WarPos(3, 4)), 1);
    EXPECT_EQ(list.IndexOf(WarPos(4, 3)), -1);

    std::map<WarPos, int> byPos{{WarPos(1, 9), 0}, {WarPos(0, 5), 1}, {WarPos(1, -3), 2}};
    std::vector<int> order;
    for (const auto& [pos, id] : byPos) order.push_back(id);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 0}));  // row first, then column

    std::unordered_set<WarPos> seen{WarPos(1, 2), WarPos(1, 2), WarPos(2, 1)};
    EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
}  // namespace core
