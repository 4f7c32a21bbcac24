/*
 * Keeps each replay as a file whose name sorts by time, so that plain path order stands for age.
 * Keep picks a free name, writes the file and then prunes from the front of the sorted list, so
 * the name format and the pruning depend on each other.
 */
#include "battle/replay/ReplayArchive.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <system_error>

#include "battle/replay/ReplayFile.h"
#include "platform/Log.h"
#include "platform/System.h"

namespace battle {
namespace {

std::string NewName(const std::filesystem::path& folder) {
    const auto now = std::chrono::system_clock::now();
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    // UTC keeps the order free of time zone and daylight saving shifts, and the padding makes 7 ms
    // ("007") sort before 42 ms ("042").
    const std::string stem =
        fmt::format("{:%Y%m%d-%H%M%S}-{:03}", fmt::gmtime(std::chrono::system_clock::to_time_t(now)), ms);
    // Two battles kept within one millisecond (tests) still get two names, in order: the count
    // is always there, so that names sort as they were made.
    std::string name;
    for (int32_t n = 0; name.empty() || std::filesystem::exists(folder / name); ++n)
        name = fmt::format("{}-{:02}{}", stem, n, ReplayFile::EXTENSION);
    return name;
}

}  // namespace

std::filesystem::path ReplayArchive::Folder() {
    return platform::System::DataFolder() / FOLDER_NAME;
}

std::vector<std::filesystem::path> ReplayArchive::List() {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // A folder that cannot be opened, such as one not made yet, sets ec and gives an empty list.
    for (const auto& entry : std::filesystem::directory_iterator(Folder(), ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ReplayFile::EXTENSION)
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

platform::Status ReplayArchive::Keep(const WarReplay& replay, std::filesystem::path* written) {
    const std::filesystem::path folder = Folder();
    const std::filesystem::path file = folder / NewName(folder);
    if (auto status = ReplayFile::Write(file, replay); !status) return status;
    if (written != nullptr) *written = file;
    auto files = List();
    // Reached only after a successful write, so a failed one costs no old replay. With 22 files, i
    // = 0 and 1 pass the test and the two oldest go; adding KEPT instead of subtracting it avoids
    // unsigned wrap-around for short lists.
    for (size_t i = 0; i + KEPT < files.size(); ++i) {
        std::error_code ec;
        if (!std::filesystem::remove(files[i], ec) && ec)
            platform::Log(platform::LogCategory::Save, "Old replay {} not removed: {}", files[i].string(),
                          ec.message());
    }
    return platform::Status::Ok();
}

}  // namespace battle
