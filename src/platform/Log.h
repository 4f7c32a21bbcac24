#pragma once
// Development log: plain lines to stderr (and the log file once one is opened).
// Categories are quiet by default; EnableLogCategory or --log turns them on.
#include <fmt/format.h>

#include <string_view>

namespace platform {

enum class LogCategory { Load, Battle, Ui, Save, Sync, Count };

void EnableLogCategory(LogCategory category, bool enabled = true);
bool IsLogCategoryEnabled(LogCategory category);
// Accepts a comma-separated list of names ("load,battle") or "all"; false on an unknown name.
bool EnableLogCategories(std::string_view names);
void WriteLogLine(LogCategory category, std::string_view line);

template <typename... Args>
void Log(LogCategory category, fmt::format_string<Args...> format, Args&&... args) {
    if (IsLogCategoryEnabled(category))
        WriteLogLine(category, fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace platform
