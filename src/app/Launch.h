#pragma once
// The launch sequence: loads every data table in the launch's fixed order and reports each step.

namespace app {

// Returns the process exit status.
int RunLaunch();

}  // namespace app
