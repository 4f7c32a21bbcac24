#pragma once
// The grid's direction tables and pure geometry: facing and step directions, the cells checked
// before a step, distances, segment tests and facing rotations about the view axis z. Stateless;
// the data tables, the battle and the AI all compute with it. battle::WarUtils derives from it,
// so the battle reaches these names as WarUtils members too.
#include <array>
#include <cstdint>
#include <span>

#include "core/grid/WarPos.h"
#include "platform/Math.h"

namespace core {

// The cells, relative to a mover, tested before a step in each direction, keyed by orientation
// key (10 x row sign + column sign). The first cell is the one straight ahead.
class MovementCheckPoints {
public:
    // Throws std::out_of_range for a value that is not one of the nine keys.
    std::span<const WarPos> operator[](int32_t orientationKey) const;
    bool Contains(int32_t orientationKey) const;
};

class WarGrid {
public:
    // Orientation indices; the first four are the main facings.
    static constexpr int32_t ORIENTATION_INDEX_LEFT = 0;
    static constexpr int32_t ORIENTATION_INDEX_UP = 1;
    static constexpr int32_t ORIENTATION_INDEX_RIGHT = 2;
    static constexpr int32_t ORIENTATION_INDEX_DOWN = 3;
    static constexpr int32_t ORIENTATION_INDEX_LEFT_UP = 4;
    static constexpr int32_t ORIENTATION_INDEX_RIGHT_UP = 5;
    static constexpr int32_t ORIENTATION_INDEX_RIGHT_DOWN = 6;
    static constexpr int32_t ORIENTATION_INDEX_LEFT_DOWN = 7;

    static constexpr std::array<WarPos, 4> FOUR_ORIENTATION_REFS_DIRS{WarPos(0, -1), WarPos(-1, 0),
                                                                      WarPos(0, 1), WarPos(1, 0)};
    static constexpr std::array<WarPos, 8> EIGHT_ORIENTATION_REFS_DIRS{
        WarPos(0, -1),  WarPos(-1, 0), WarPos(0, 1), WarPos(1, 0),
        WarPos(-1, -1), WarPos(-1, 1), WarPos(1, 1), WarPos(1, -1)};
    // Facing angles in degrees of the four main directions; angle 0 faces up the screen.
    static constexpr std::array<float, 4> FOUR_ORIENTATION_REFS_EULER{90.0f, 0.0f, -90.0f, 180.0f};
    // Built from FOUR_ORIENTATION_REFS_EULER at start-up; do not read it from another static initialiser.
    static const std::array<platform::Quat, 4> FOUR_ORIENTATION_REFS_QUATERNION;
    // The plane vector of facing angle 0.
    static constexpr platform::Vec2 ZERO_DIRECTION{0.0f, 1.0f};

    static constexpr MovementCheckPoints MovementCheckPointListDict{};
    // The mover itself, then its four neighbours, then the four diagonals.
    static constexpr std::array<WarPos, 9> FORM_GROUP_MOVEMENT_CHECK_POINTS{
        WarPos(0, 0),   WarPos(0, -1), WarPos(0, 1), WarPos(-1, 0), WarPos(1, 0),
        WarPos(-1, -1), WarPos(-1, 1), WarPos(1, 1), WarPos(1, -1)};

    // --- Distances and segments ---

    // The grid distance: the larger of the row and column differences.
    static int32_t SceneDistance(WarPos a, WarPos b);
    // checkPos2 only when it is strictly nearer targetPos (grid distance); a tie keeps checkPos1.
    static WarPos GetNearestPosToTarget(WarPos targetPos, WarPos checkPos1, WarPos checkPos2);
    // Whether the closed segments share a point. Each segment's ends must lie on opposite sides
    // of (or on) the other's line, and their bounding boxes must overlap or touch.
    static bool CheckIsTwoSegmentsIntersect(WarPos s1p1, WarPos s1p2, WarPos s2p1, WarPos s2p2);
    // Whether the two plane directions are at most 90 degrees apart.
    static bool CheckIfIsNotObtuseAngle(int32_t row0, int32_t col0, int32_t row1, int32_t col1);

    // --- Directions and facing ---

    // The main direction nearest the step; a diagonal goes to the column side (RIGHT or LEFT),
    // a zero step gives LEFT.
    static int32_t GetOrientationIndex(WarPos dir);
    // 10 x clamp(row, -1, 1) + clamp(col, -1, 1).
    static int32_t GetOrientationKey(WarPos dir);
    static int32_t GetOrientationKey(WarPos curPos, WarPos targetPos);

    // Turn about the view axis by `eulerAngles` degrees, in single precision.
    static platform::Quat GetQuaternionByEulerAngles(float eulerAngles);
    // The facing that looks along the plane vector; a zero vector gives the identity.
    static platform::Quat GetQuaternionByDir(platform::Vec2 dirVec);
    static platform::Quat GetQuaternionByDir(WarPos dir);
    // Throws std::out_of_range outside 0..3.
    static platform::Quat GetQuaternionByOrientationIndex(int32_t orientationIndex);
};

}  // namespace core
