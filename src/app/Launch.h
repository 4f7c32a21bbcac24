#pragma once
// The launch sequence: loads every data table in the launch's fixed order (steps 0 to 27),
// writes the launch's log lines, names in one line each the steps whose subsystems are not in
// the game yet, and ends with a summary of what was loaded. Called once by main().

namespace app {

// Returns the process exit status: 0 when every table loaded, 1 (with the reason on stderr)
// when one did not.
int RunLaunch();

}  // namespace app
