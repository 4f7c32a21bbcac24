/*
 * Keeps one on/off flag per category and writes lines to stderr. The Log template checks the flag
 * before formatting; WriteLogLine itself does not.
 */
#include "platform/Log.h"

#include <array>
#include <cstdio>
#include <string>

namespace platform {
namespace {

// Names are matched to categories by position, so their order must follow the enum.
constexpr std::array<std::string_view, static_cast<size_t>(LogCategory::Count)> kNames = {
    "load", "battle", "ui", "save", "sync"};
std::array<bool, static_cast<size_t>(LogCategory::Count)> gEnabled{};

}  // namespace

void EnableLogCategory(LogCategory category, bool enabled) {
    gEnabled[static_cast<size_t>(category)] = enabled;
}

bool IsLogCategoryEnabled(LogCategory category) {
    return gEnabled[static_cast<size_t>(category)];
}

// Only turns categories on. Known names take effect even when another is unknown: "load,foo"
// enables load and returns false. An empty list returns true.
bool EnableLogCategories(std::string_view names) {
    bool ok = true;
    while (!names.empty()) {
        size_t comma = names.find(',');
        std::string_view name = names.substr(0, comma);
        // Without a comma the rest is the last name, and emptying the view ends the loop.
        names = comma == std::string_view::npos ? std::string_view{} : names.substr(comma + 1);
        if (name == "all") {
            gEnabled.fill(true);
            continue;
        }
        bool found = false;
        for (size_t i = 0; i < kNames.size(); ++i) {
            if (kNames[i] == name) {
                gEnabled[i] = true;
                found = true;
            }
        }
        ok = ok && found;
    }
    return ok;
}

void WriteLogLine(LogCategory, std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

}  // namespace platform
