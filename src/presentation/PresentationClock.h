#pragma once
// The two clocks the battle presentation animates by: the battle clock (the tick engine's war
// time, which stands still while a tick is late) for frame and effect timing, and the engine's
// scaled frame time for turning. Read by the unit controllers, the particles and the overlays;
// by default the tick engine's war time and the running engine's frame time (tests and the main
// menu may install other sources).
// Only reads: nothing here may move the simulation. Main thread only.
#include <functional>

namespace presentation {

class PresentationClock {
public:
    using Source = std::function<float()>;

    static PresentationClock& Instance();

    // Seconds of battle clock: the game's tick engine unless another source is installed.
    float WarTime() const;
    // This frame's scaled duration: the running engine's, or 0 without an engine.
    float DeltaTime() const;

    // An empty function puts the default back.
    void SetWarTimeSource(Source source) { warTime_ = std::move(source); }
    void SetDeltaTimeSource(Source source) { deltaTime_ = std::move(source); }

private:
    PresentationClock() = default;
    Source warTime_;
    Source deltaTime_;
};

}  // namespace presentation
