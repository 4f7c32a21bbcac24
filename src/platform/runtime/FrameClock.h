#pragma once
// The engine's clocks: frame time (scaled and unscaled), game time, unscaled time, real time
// since start-up and the time scale. The frame loop advances it once per frame; everything else
// only reads it. In fixed-step mode every frame lasts exactly the given time, real time included,
// so that a headless run is the same on every machine.
#include <cstdint>
#include <optional>

namespace platform {

class FrameClock {
public:
    // A frame that took longer than this (a debugger stop, a resume) counts as this long, so
    // that the game never jumps by seconds in one frame. Real time and fixed steps are not capped.
    static constexpr double MAX_FRAME_TIME = 1.0 / 3.0;

    // Starts a frame that began `realSeconds` after the previous one (ignored in fixed-step mode).
    void Advance(double realSeconds);
    // Lets real time pass without a frame (while the application is paused).
    void AddRealTime(double realSeconds);

    float DeltaTime() const { return deltaTime_; }                            // this frame, scaled
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }            // this frame, unscaled
    float GameTime() const { return static_cast<float>(gameTime_); }          // sum of scaled frames
    float UnscaledTime() const { return static_cast<float>(unscaledTime_); }  // sum of unscaled frames
    float RealtimeSinceStartup() const { return static_cast<float>(realTime_); }
    int64_t FrameCount() const { return frameCount_; }

    float TimeScale() const { return timeScale_; }
    // Throws std::invalid_argument on a negative or non-finite scale; 0 freezes game time.
    void SetTimeScale(float scale);

    // nullopt returns to measured frame times. Throws std::invalid_argument unless step > 0.
    void SetFixedStep(std::optional<float> step);
    std::optional<float> FixedStep() const { return fixedStep_; }

private:
    std::optional<float> fixedStep_;
    float timeScale_ = 1.0f;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double gameTime_ = 0.0;
    double unscaledTime_ = 0.0;
    double realTime_ = 0.0;
    int64_t frameCount_ = 0;
};

}  // namespace platform
