#pragma once
// Glides one unit's drawn position from cell to cell between ticks. Owned by its troop or
// commander; the simulation starts and stops glides inside ticks, the unit advances it once per
// rendered frame with the tick engine's scaled frame time. Nothing here feeds back into the
// battle: the grid cell is the truth, this is only where the unit is drawn.
#include <cstdint>

#include "platform/Math.h"

namespace battle {

class TickManager;

class MoveController {
public:
    explicit MoveController(const TickManager& tickManager);

    // A glide of `expectedTickCount` ticks from where the unit is drawn now; 0 or less places
    // the unit at `targetPos` at once and changes nothing else.
    void Move(int32_t expectedTickCount, const platform::Vec3& targetPos);
    // Freezes the unit where the glide has got to.
    void Stop() { isMoving = false; }
    // Once per rendered frame.
    void Update();

    const platform::Vec3& CurPos() const { return curPos; }
    bool IsMoving() const { return isMoving; }

private:
    platform::Vec3 curPos{0.0f, 0.0f, 0.0f};
    platform::Vec3 targetPos{0.0f, 0.0f, 0.0f};
    platform::Vec3 sourcePos{0.0f, 0.0f, 0.0f};
    bool isMoving = false;
    float duration = 0.0f;
    float live = 0.0f;
    const TickManager* tickManager;
};

}  // namespace battle
