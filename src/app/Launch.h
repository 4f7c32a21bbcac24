#pragma once
// Runs the game on an engine main() made: installs the window manager, the component kinds, the
// presentation's battle hooks and the scenes, loads the start-up scene and runs the frame loop.
// In a window the game runs until it is closed. Headless, a plain run ends once the launcher has
// sent the player on (to the main menu or the first battle) with a summary of the launch; a
// failed launch ends the run at once, headless or not once the window is closed, with status 1.
namespace platform {
class Engine;
}

namespace app {

// Everything before the start-up scene loads: the window manager, the component kinds, the
// presentation's battle hooks and the scenes. Once per process.
void InstallGame(platform::Engine& engine);
// Installs the game, loads the start-up scene and runs; returns the process exit status.
int RunGame(platform::Engine& engine);

}  // namespace app
