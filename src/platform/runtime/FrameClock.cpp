/*
 * Turns one measured duration per frame into the frame's deltas, the running times and the frame
 * count; both setters check before storing, so a throw leaves the clock unchanged.
 */
#include "platform/runtime/FrameClock.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace platform {

void FrameClock::Advance(double realSeconds) {
    double real = fixedStep_ ? static_cast<double>(*fixedStep_) : std::max(0.0, realSeconds);
    realTime_ += real;
    // A fixed step is deliberate and used as given; a measured one is capped.
    unscaledDeltaTime_ = static_cast<float>(fixedStep_ ? real : std::min(real, MAX_FRAME_TIME));
    // A measured frame of 0.5 s at scale 0.5 adds 0.5 to real time, but 1/3 to unscaled time and
    // 1/6 to game time.
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    unscaledTime_ += unscaledDeltaTime_;
    gameTime_ += deltaTime_;
    ++frameCount_;
}

void FrameClock::AddRealTime(double realSeconds) {
    realTime_ += std::max(0.0, realSeconds);
}

void FrameClock::SetTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0.0f)
        throw std::invalid_argument("time scale must be a finite value of 0 or more, not " +
                                    std::to_string(scale));
    timeScale_ = scale;
}

void FrameClock::SetFixedStep(std::optional<float> step) {
    // An empty step skips the check, since it means going back to measured time.
    if (step && !(std::isfinite(*step) && *step > 0.0f))
        throw std::invalid_argument("fixed frame step must be positive, not " + std::to_string(*step));
    fixedStep_ = step;
}

}  // namespace platform
