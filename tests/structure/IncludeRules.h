#pragma once
// The include rules that keep the layers of src/ visible: a file includes only its own layer and
// the layers below it (platform < core < core/grid < data < battle < progress < ai < presentation
// < screens < app and tools), only battle/input among the battle folders uses the UI toolkit, and
// SDL, GL, EGL, SQLite and stb stay inside platform's sources. Read by the include test; pure
// functions over file text, so a rule can be shown to fire on a made-up file.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace structure {

struct IncludeViolation {
    std::string file;  // relative to src/
    int line = 0;
    std::string include;
    std::string rule;
};

// The violations in one file; `path` is relative to src/ ("battle/input/InputController.cpp").
std::vector<IncludeViolation> CheckIncludes(std::string_view path, std::string_view text);
// Every .h and .cpp under `srcRoot`, in path order.
std::vector<IncludeViolation> CheckTree(const std::filesystem::path& srcRoot);
// "file:line: rule (#include ...)".
std::string Describe(const IncludeViolation& violation);

}  // namespace structure
