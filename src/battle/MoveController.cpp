/*
 * Draws a straight-line glide: Move records start, target and total time, then Update adds scaled
 * frame time and places the unit by the elapsed share.
 */
#include "battle/MoveController.h"

#include "battle/TickManager.h"

namespace battle {

MoveController::MoveController(const TickManager& tickManager) : tickManager(&tickManager) {}

void MoveController::Move(int32_t expectedTickCount, const platform::Vec3& target) {
    if (expectedTickCount <= 0) {
        curPos = target;
        return;
    }
    sourcePos = curPos;
    targetPos = target;
    duration = 0.0f;
    live = static_cast<float>(expectedTickCount) * TickManager::DEFAULT_TICK_INTERVAL;
    isMoving = true;
}

void MoveController::Update() {
    if (!isMoving) return;
    duration += tickManager->ScaledWarDeltaTime();
    // At exactly live the share is 1 and the glide stays active; half of live gives the midpoint.
    if (duration > live) {
        curPos = targetPos;
        isMoving = false;
        return;
    }
    curPos = sourcePos + (targetPos - sourcePos) * (duration / live);
}

}  // namespace battle
