#pragma once
// A grid cell or a grid step: (Row, Col), rows growing downward and columns to the right, so the
// step up is (-1, 0). A plain value used by every battle system, the data tables and the saved
// records; it owns nothing. Ordering (row first, then column) exists only for ordered containers.
#include <compare>
#include <cstdint>
#include <functional>

#include "platform/Math.h"

namespace core {

struct WarPos {
    int32_t Row = 0;
    int32_t Col = 0;

    constexpr WarPos() = default;
    constexpr WarPos(int32_t row, int32_t col) : Row(row), Col(col) {}

    friend constexpr WarPos operator+(WarPos a, WarPos b) { return {a.Row + b.Row, a.Col + b.Col}; }
    friend constexpr WarPos operator-(WarPos a, WarPos b) { return {a.Row - b.Row, a.Col - b.Col}; }
    friend constexpr WarPos operator*(WarPos a, int32_t n) { return {a.Row * n, a.Col * n}; }
    // Truncates toward zero on each axis: (-3, 3) / 2 is (-1, 1).
    friend constexpr WarPos operator/(WarPos a, int32_t n) { return {a.Row / n, a.Col / n}; }
    WarPos& operator+=(WarPos o) { return *this = *this + o; }
    WarPos& operator-=(WarPos o) { return *this = *this - o; }

    friend constexpr bool operator==(const WarPos&, const WarPos&) = default;
    friend constexpr auto operator<=>(const WarPos&, const WarPos&) = default;
    constexpr bool Equals(const WarPos& pos) const { return *this == pos; }

    // Col OR (Row << 16), bit for bit as 32-bit two's complement: a negative Col fills the high half.
    constexpr int32_t GetHashCode() const {
        return static_cast<int32_t>(static_cast<uint32_t>(Col) | (static_cast<uint32_t>(Row) << 16));
    }

    // In place: (row, col) becomes (col, -row), a quarter turn clockwise on screen.
    constexpr WarPos& TurnRight90() {
        int32_t row = Row;
        Row = Col;
        Col = -row;
        return *this;
    }
    // In place: both components negated.
    constexpr WarPos& Turn180() {
        Row = -Row;
        Col = -Col;
        return *this;
    }

    // The plane vector (x = col, y = -row).
    platform::Vec2 ConvertToVector2() const { return {static_cast<float>(Col), static_cast<float>(-Row)}; }
};

}  // namespace core

template <>
struct std::hash<core::WarPos> {
    size_t operator()(const core::WarPos& pos) const noexcept {
        return static_cast<uint32_t>(pos.GetHashCode());
    }
};
