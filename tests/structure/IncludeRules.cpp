/*
 * Checks #include lines against a ranked table of source folders. CheckTree gathers the sources
 * and hands each one's text, with its path relative to the root, to CheckIncludes, which finds the
 * file's layer from that path, matches directives line by line and compares ranks. Library headers
 * are judged first and by a separate rule, and the UI toolkit rule applies only to includes the
 * ranks already permit. Describe turns a result into one printable line.
 */
#include "structure/IncludeRules.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>

namespace structure {
namespace {

struct Layer {
    std::string_view name;
    int rank;
};

// Bottom up. app and tools share the top rank: neither may include the other.
constexpr std::array<Layer, 11> LAYERS{{
    {"platform", 0},
    {"core", 1},
    {"core/grid", 2},
    {"data", 3},
    {"battle", 4},
    {"progress", 5},
    {"ai", 6},
    {"presentation", 7},
    {"screens", 8},
    {"app", 9},
    {"tools", 9},
}};

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The deepest layer whose folder holds `path` (core/grid before core).
std::optional<Layer> LayerOf(std::string_view path) {
    // The trailing slash keeps a folder such as "database/" from matching "data". For
    // "core/grid/WarPos.h" both "core/" and "core/grid/" match, and the longer name wins whatever
    // the table order. A path under none of the folders gives nullopt.
    std::optional<Layer> found;
    for (const Layer& layer : LAYERS) {
        const std::string folder = std::string(layer.name) + "/";
        if (StartsWith(path, folder) && (!found || layer.name.size() > found->name.size())) found = layer;
    }
    return found;
}

bool IsUiToolkit(std::string_view include) {
    return StartsWith(include, "platform/ui/") || StartsWith(include, "platform/input/");
}

// The libraries only platform's sources may include.
bool IsPlatformOnlyLibrary(std::string_view include) {
    // The whole include must match, so "SDL2/SDL.h" passes as "SDL2" plus "/SDL.h", but the same
    // name behind another folder does not.
    static const std::regex library(R"(^(SDL[^/]*(/.*)?|GL/.*|GLES[0-9]*/.*|EGL/.*|KHR/.*|epoxy/.*|)"
                                    R"(sqlite3\.h|stb/.*|stb_[a-z_]+\.h)$)");
    return std::regex_match(std::string(include), library);
}

std::string LayerName(const Layer& layer) {
    return std::string(layer.name);
}

}  // namespace

std::vector<IncludeViolation> CheckIncludes(std::string_view path, std::string_view text) {
    // Group 1 keeps the opening quote or bracket, group 2 the path. The anchor at the line start
    // skips directives behind "//".
    static const std::regex directive(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    const std::optional<Layer> own = LayerOf(path);
    const bool inPlatform = own && own->name == "platform";
    const bool isHeader = path.ends_with(".h");
    const bool inBattle = own && own->name == "battle";
    const bool inBattleInput = StartsWith(path, "battle/input/");

    std::vector<IncludeViolation> found;
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::smatch match;
        if (!std::regex_search(line, match, directive)) continue;
        const std::string include = match[2];
        auto report = [&](std::string rule) {
            found.push_back({std::string(path), number, include, std::move(rule)});
        };

        if (IsPlatformOnlyLibrary(include)) {
            if (!inPlatform)
                report("SDL, GL, EGL, SQLite and stb headers are included only inside src/platform");
            else if (isHeader)
                report("platform's headers do not include SDL, GL, EGL, SQLite or stb (their .cpp files do)");
            // A library include never reaches the layer rules, whether or not it was reported.
            continue;
        }
        // Only quoted includes are held to the layers; <glm/glm.hpp> stops here.
        if (match[1] != "\"") continue;
        const std::optional<Layer> target = LayerOf(include);
        if (!own || !target) continue;
        // A higher rank is refused: data (3) including battle (4) is reported. Equal ranks with
        // different names are app and tools.
        if (target->rank > own->rank)
            report(LayerName(*own) + " may not include " + LayerName(*target) + ", a layer above it");
        else if (target->rank == own->rank && target->name != own->name)
            report(LayerName(*own) + " may not include " + LayerName(*target) + ", a layer beside it");
        else if (inBattle && !inBattleInput && IsUiToolkit(include))
            report("only battle/input may include the UI toolkit");
    }
    return found;
}

std::vector<IncludeViolation> CheckTree(const std::filesystem::path& srcRoot) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(srcRoot)) {
        const auto extension = entry.path().extension();
        if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp"))
            files.push_back(entry.path());
    }
    // Directory iteration order is unspecified; sorting makes the report the same on each run.
    std::sort(files.begin(), files.end());
    std::vector<IncludeViolation> found;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Forward slashes are needed on every platform, because the layer prefixes are written
        // with them.
        const std::string relative = file.lexically_relative(srcRoot).generic_string();
        for (auto& violation : CheckIncludes(relative, text)) found.push_back(std::move(violation));
    }
    return found;
}

std::string Describe(const IncludeViolation& violation) {
    return violation.file + ":" + std::to_string(violation.line) + ": " + violation.rule + " (#include " +
           violation.include + ")";
}

}  // namespace structure
