#pragma once
// Drives the running game without a person: works through a script's steps after each frame
// (taps go in as touches through the engine's input, so they take the same road as a finger)
// and, with a screens folder, writes a PNG of every new screen as it appears, named after what
// it shows ("03-UIWarResult.png"), with the state as JSON beside it. The frame loop calls
// AfterFrame once per frame; the driver never runs frames itself. Main thread only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/DriverScript.h"
#include "platform/Math.h"
#include "platform/input/InputEvent.h"

namespace platform {
class Engine;
}

namespace app {

class GameDriver {
public:
    enum class Status { RUNNING, DONE, FAILED };
    // The war lifecycle's current state by name ("" when there is no battle), for waitUntil.
    using WarStateProbe = std::function<std::string()>;

    GameDriver(platform::Engine& engine, std::vector<DriverStep> steps, std::filesystem::path screensDir);

    void SetWarStateProbe(WarStateProbe probe) { warState_ = std::move(probe); }
    // Appends steps (the autoplay session adds them as it goes).
    void Append(std::vector<DriverStep> steps);

    Status AfterFrame();
    // "step 3 (tap): no object at UIRoot/..." once FAILED.
    const std::string& Error() const { return error_; }
    bool StepsDone() const { return next_ >= steps_.size(); }
    // Writes the next numbered screen shot and its state now: "<NN>-<name>.png" and ".json".
    void RecordScreen(const std::string& name);
    // Writes the last recorded screen's picture and state again, from this frame.
    void RetakeScreen();

private:
    // Runs steps until one needs another frame; false on a failure.
    bool RunSteps();
    // True when the step is complete; false to look again after the next frame.
    bool RunStep(DriverStep& step);
    void Tap(const platform::Vec2& screen);
    // Text, a composition or a key, as the window's text input hands them over.
    void Queue(platform::InputEventType type, const std::string& text, int32_t key = 0);
    platform::Vec2 WidgetScreenPoint(const DriverStep& step) const;
    platform::Vec2 CellScreenPoint(const DriverStep& step, int32_t row, int32_t col) const;
    platform::Vec2 FormationScreenPoint(const DriverStep& step) const;
    bool ConditionMet(const DriverStep& step) const;
    void Screenshot(const std::filesystem::path& file) const;
    void Dump(const std::string& file) const;
    void WatchScreens();

    platform::Engine& engine_;
    std::vector<DriverStep> steps_;
    size_t next_ = 0;
    int32_t waited_ = 0;
    std::filesystem::path screensDir_;
    std::string lastScreen_;
    int32_t shots_ = 0;
    std::string lastShot_;  // the stem of the last picture written
    WarStateProbe warState_;
    std::string error_;
};

}  // namespace app
