#pragma once
// The launch sequence: shows the start-up window and loads every data table in the launch's
// fixed order (steps 0 to 27), one row of the launch table per rendered frame with the window's
// bar advancing, writes the launch's log lines, names in one line each the steps whose
// subsystems are not in the game yet, and ends with a summary of what was loaded. Called once
// by main() on the engine it made; in a window the finished start-up screen stays until closed.
namespace platform {
class Engine;
}

namespace app {

// Returns the process exit status: 0 when every table loaded, 1 (with the reason on stderr)
// when one did not.
int RunLaunch(platform::Engine& engine);

}  // namespace app
