#pragma once
// Runs the game on an engine main() made: installs the window manager, the component kinds, the
// presentation's battle hooks and the scenes, loads the start-up scene and runs the frame loop.
// In a window the game runs until it is closed. Headless, a plain run ends once the launcher has
// sent the player on (to the main menu or the first battle) with a summary of the launch; a
// scripted run ends when its steps are done (status 0), or with status 2 and the step named when
// the script cannot be read or one of its steps fails;
// a failed launch ends the run at once, headless or not once the window is closed, with status 1.
#include <filesystem>

namespace platform {
class Engine;
}

namespace app {

// How main() was asked to run the game.
struct PlayOptions {
    // Play a whole session with no input (see Autoplay).
    bool autoplay = false;
    // Run this script's steps (see DriverScript); the run ends when they are done.
    std::filesystem::path script;
    // Write every new screen here as a PNG with its state beside it.
    std::filesystem::path screensDir;

    bool Driven() const { return autoplay || !script.empty(); }
};

// Seconds per frame when the game is driven without a person: five frames a tick, so a tick's
// five steps keep pace with the battle's clock, and the same frames on every machine.
inline constexpr float DRIVEN_FRAME_STEP = 0.04f;

// Everything before the start-up scene loads: the window manager, the component kinds, the
// battle's hooks into the layers above it and the three scenes. Once per process.
void InstallGame(platform::Engine& engine);
// Installs the game, loads the start-up scene and runs; returns the process exit status.
int RunGame(platform::Engine& engine, const PlayOptions& options = {});

}  // namespace app
