/*
 * Grid geometry for cells given as row and column: distances, segment crossing, directions and the
 * rotations that face them. A direction is reduced either to one of four main orientations or to a
 * key for its eight-way step, and that key selects the cells to check for a move. Rotations all
 * come from an angle in degrees, whether it is given directly, looked up by orientation or
 * measured from a direction vector. Rows grow downwards and columns to the right.
 */
#include "core/grid/WarGrid.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace core {

namespace {

constexpr float PI_F = 3.14159265358979f;
constexpr float RAD_TO_DEG_F = 57.29578f;

struct CheckPointEntry {
    // Ten times the row step plus the column step, as GetOrientationKey builds it; the first cell
    // of each entry is that same step. Key 0, no movement, has a count of 0 and so yields an empty
    // span rather than an error.
    int32_t key;
    std::array<WarPos, 3> cells;
    int32_t count;
};

// Straight ahead first, then the two cells that flank the step.
constexpr std::array<CheckPointEntry, 9> CHECK_POINT_TABLE{{
    {-11, {WarPos(-1, -1), WarPos(0, -1), WarPos(-1, 0)}, 3},
    {-10, {WarPos(-1, 0), WarPos(-1, -1), WarPos(-1, 1)}, 3},
    {-9, {WarPos(-1, 1), WarPos(-1, 0), WarPos(0, 1)}, 3},
    {-1, {WarPos(0, -1), WarPos(1, -1), WarPos(-1, -1)}, 3},
    {0, {}, 0},
    {1, {WarPos(0, 1), WarPos(-1, 1), WarPos(1, 1)}, 3},
    {9, {WarPos(1, -1), WarPos(1, 0), WarPos(0, -1)}, 3},
    {10, {WarPos(1, 0), WarPos(1, 1), WarPos(1, -1)}, 3},
    {11, {WarPos(1, 1), WarPos(0, 1), WarPos(1, 0)}, 3},
}};

const CheckPointEntry* FindCheckPoints(int32_t key) {
    for (const auto& entry : CHECK_POINT_TABLE)
        if (entry.key == key) return &entry;
    return nullptr;
}

// Sign of the cross product telling which side of the line a-b the point q lies on. Computed in
// 64 bits: the same answer as 32-bit arithmetic wherever that does not overflow.
int64_t SideOfLine(WarPos a, WarPos b, WarPos q) {
    return static_cast<int64_t>(a.Col - b.Col) * (a.Row - q.Row) -
           static_cast<int64_t>(a.Col - q.Col) * (a.Row - b.Row);
}

bool Straddles(WarPos a, WarPos b, WarPos q1, WarPos q2) {
    int64_t c1 = SideOfLine(a, b, q1);
    int64_t c2 = SideOfLine(a, b, q2);
    // A zero means the point lies on the line and counts for either side, so segments that merely
    // touch pass.
    return (c1 <= 0 && c2 >= 0) || (c1 >= 0 && c2 <= 0);
}

// Unsigned angle in degrees between two plane vectors; 0 when either is (nearly) zero.
float AngleBetween(platform::Vec2 from, platform::Vec2 to) {
    float denominator = std::sqrt((from.x * from.x + from.y * from.y) * (to.x * to.x + to.y * to.y));
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the quotient slightly past 1, where acos would return NaN.
    float cosine = std::clamp((from.x * to.x + from.y * to.y) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * RAD_TO_DEG_F;
}

std::array<platform::Quat, 4> BuildFourOrientationQuaternions() {
    std::array<platform::Quat, 4> result{};
    for (size_t i = 0; i < result.size(); ++i)
        result[i] = WarGrid::GetQuaternionByEulerAngles(WarGrid::FOUR_ORIENTATION_REFS_EULER[i]);
    return result;
}

}  // namespace

const std::array<platform::Quat, 4> WarGrid::FOUR_ORIENTATION_REFS_QUATERNION =
    BuildFourOrientationQuaternions();

std::span<const WarPos> MovementCheckPoints::operator[](int32_t orientationKey) const {
    const CheckPointEntry* entry = FindCheckPoints(orientationKey);
    if (!entry)
        throw std::out_of_range(
            fmt::format("MovementCheckPointListDict: no orientation key {}", orientationKey));
    // The span points into the constant table, so it stays valid after the call.
    return {entry->cells.data(), static_cast<size_t>(entry->count)};
}

bool MovementCheckPoints::Contains(int32_t orientationKey) const {
    return FindCheckPoints(orientationKey) != nullptr;
}

int32_t WarGrid::SceneDistance(WarPos a, WarPos b) {
    // A diagonal step counts as one, so the larger offset decides: (0, 0) to (3, -5) is 5.
    return std::max(std::abs(a.Row - b.Row), std::abs(a.Col - b.Col));
}

WarPos WarGrid::GetNearestPosToTarget(WarPos targetPos, WarPos checkPos1, WarPos checkPos2) {
    // The strict comparison makes checkPos1 win a tie.
    return SceneDistance(checkPos2, targetPos) < SceneDistance(checkPos1, targetPos) ? checkPos2 : checkPos1;
}

bool WarGrid::CheckIsTwoSegmentsIntersect(WarPos s1p1, WarPos s1p2, WarPos s2p1, WarPos s2p2) {
    // Rejects segments whose bounding boxes are apart. Collinear segments depend on this, because
    // their cross products are all zero: in row 0, columns 0..2 and 5..7 would pass both straddle
    // tests, and only the column check refuses them.
    if (std::max(s1p1.Row, s1p2.Row) < std::min(s2p1.Row, s2p2.Row) ||
        std::max(s2p1.Row, s2p2.Row) < std::min(s1p1.Row, s1p2.Row))
        return false;
    if (std::max(s1p1.Col, s1p2.Col) < std::min(s2p1.Col, s2p2.Col) ||
        std::max(s2p1.Col, s2p2.Col) < std::min(s1p1.Col, s1p2.Col))
        return false;
    // Both straddle tests are needed: one alone accepts a segment that stops short of the other's line.
    return Straddles(s1p1, s1p2, s2p1, s2p2) && Straddles(s2p1, s2p2, s1p1, s1p2);
}

bool WarGrid::CheckIfIsNotObtuseAngle(int32_t row0, int32_t col0, int32_t row1, int32_t col1) {
    // The sign of the dot product decides, so a right angle or a zero vector counts as not obtuse.
    // The products are taken in 64 bits to avoid overflow.
    return static_cast<int64_t>(row0) * row1 + static_cast<int64_t>(col0) * col1 >= 0;
}

int32_t WarGrid::GetOrientationIndex(WarPos dir) {
    // Exact diagonals go to the column axis, so (1, 1) is right, not down. A zero direction also
    // lands here and comes out as left.
    if (std::abs(dir.Col) >= std::abs(dir.Row))
        return dir.Col > 0 ? ORIENTATION_INDEX_RIGHT : ORIENTATION_INDEX_LEFT;
    return dir.Row > 0 ? ORIENTATION_INDEX_DOWN : ORIENTATION_INDEX_UP;
}

int32_t WarGrid::GetOrientationKey(WarPos dir) {
    // Clamping keeps only the signs, so any length of move maps to one of nine keys: (3, -7)
    // becomes 10 - 1 = 9.
    return 10 * std::clamp(dir.Row, -1, 1) + std::clamp(dir.Col, -1, 1);
}

int32_t WarGrid::GetOrientationKey(WarPos curPos, WarPos targetPos) {
    return GetOrientationKey(targetPos - curPos);
}

platform::Quat WarGrid::GetQuaternionByEulerAngles(float eulerAngles) {
    // Converts to radians and halves in one step, as a quaternion holds half the angle: 90 degrees
    // gives pi/4, and a sine and cosine of about 0.7071.
    float half = eulerAngles * PI_F / 360.0f;
    return platform::Quat(std::cos(half), 0.0f, 0.0f, std::sin(half));
}

platform::Quat WarGrid::GetQuaternionByDir(platform::Vec2 dirVec) {
    float angle = AngleBetween(ZERO_DIRECTION, dirVec);
    // AngleBetween has no sign, so the side is taken from x: vectors pointing to positive x turn
    // by the negative angle. A zero vector gives angle 0 and therefore no rotation.
    return GetQuaternionByEulerAngles(dirVec.x > 0.0f ? -angle : angle);
}

platform::Quat WarGrid::GetQuaternionByDir(WarPos dir) {
    return GetQuaternionByDir(dir.ConvertToVector2());
}

platform::Quat WarGrid::GetQuaternionByOrientationIndex(int32_t orientationIndex) {
    // Both ends are checked before the cast, which would turn a negative index into a huge one.
    if (orientationIndex < 0 || orientationIndex >= static_cast<int32_t>(FOUR_ORIENTATION_REFS_EULER.size()))
        throw std::out_of_range(
            fmt::format("GetQuaternionByOrientationIndex: no main orientation {}", orientationIndex));
    return GetQuaternionByEulerAngles(FOUR_ORIENTATION_REFS_EULER[static_cast<size_t>(orientationIndex)]);
}

}  // namespace core
