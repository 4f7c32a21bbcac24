#pragma once
// The `gametool` command line: `build --content DIR --out RESOURCES` runs the data build,
// `dump [--resources DIR] [--shapes] PATH` prints a data file as JSON, `balance [--level N]
// [--starts N] [--json FILE]` prints the troop kinds' win matrix. Returns the exit status;
// every failure is reported on stderr with the file, record and rule it concerns.
namespace tools {

int RunGameTool(int argc, char** argv);

}  // namespace tools
