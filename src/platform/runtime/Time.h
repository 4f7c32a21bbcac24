#pragma once
// The running engine's clocks, for game code that reads time where it needs it (the frame's
// scaled duration in an Update, the game time for a countdown). Each throws std::logic_error
// when no engine is running. Main thread only.
namespace platform {

class Time {
public:
    static float DeltaTime();             // this frame, scaled by the time scale
    static float UnscaledDeltaTime();     // this frame, unscaled
    static float GameTime();              // scaled frames summed since start-up
    static float UnscaledTime();          // unscaled frames summed
    static float RealtimeSinceStartup();  // wall time, also while paused
    static float TimeScale();
    static void SetTimeScale(float scale);
    static long long FrameCount();
};

}  // namespace platform
