#pragma once
// The replays of the battles played, kept in the data folder's "replays" folder as one file each,
// named by the time they were kept ("20261226-011502-042-00.replay", the last number telling apart two kept
// in one millisecond) so that names sort oldest first; only the newest KEPT stay, older ones are deleted as a
// new one is kept. Main thread only.
#include <filesystem>
#include <optional>
#include <vector>

#include "battle/replay/WarReplay.h"
#include "platform/Status.h"

namespace battle {

class ReplayArchive {
public:
    static constexpr int32_t KEPT = 20;
    static constexpr const char* FOLDER_NAME = "replays";

    // <data folder>/replays.
    static std::filesystem::path Folder();
    // Writes the replay as the newest file and drops the oldest beyond KEPT; the file written.
    // A failed write is an error status; failing to drop an old file is only logged.
    static platform::Status Keep(const WarReplay& replay, std::filesystem::path* written = nullptr);
    // The kept replay files, oldest first.
    static std::vector<std::filesystem::path> List();
};

}  // namespace battle
