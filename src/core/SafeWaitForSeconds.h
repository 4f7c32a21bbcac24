#pragma once
// A wait measured in the scaled frame time the routine manager is given, so it stops when the
// battle stops being advanced. The wait counts down from its delay and is over at the first
// update that finds it below zero: a delay of 0 ends on the second update after the yield.
#include "core/IYieldInstruction.h"

namespace core {

class SafeWaitForSeconds : public IYieldInstruction {
public:
    explicit SafeWaitForSeconds(float delay) : mTimeDelay(delay) {}

    bool Update(float delta_time) override {
        if (mTimeDelay < 0.0f) return true;
        mTimeDelay -= delta_time;
        return false;
    }

    float TimeDelay() const { return mTimeDelay; }

private:
    float mTimeDelay;
};

}  // namespace core
