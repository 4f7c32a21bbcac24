#include "battle/replay/ReplayTables.h"

#include <algorithm>
#include <string_view>

#include "platform/ResourceManifest.h"
#include "platform/Resources.h"

namespace battle {
namespace {

// "DB/FAI" belongs to the AI above the battle; its marks steer the side AI's commands, which a
// recording holds, but a batch rerun with the AI reads them.
constexpr std::string_view BATTLE_TABLES[] = {"DB/RS", "DB/TI", "DB/WB", "DB/F", "DB/BL", "DB/FAI"};

uint64_t HashOf(std::string_view path) {
    const auto bytes = platform::Resources::Instance().LoadBytes(path);
    if (!bytes) return 0;
    const std::string hex = platform::Sha256Hex(*bytes);
    return std::stoull(hex.substr(0, 16), nullptr, 16);
}

}  // namespace

const std::vector<ReplayTableHash>& ReplayTables::Current() {
    static const std::vector<ReplayTableHash> hashes = [] {
        std::vector<ReplayTableHash> list;
        for (std::string_view path : BATTLE_TABLES) list.push_back({std::string(path), HashOf(path)});
        return list;
    }();
    return hashes;
}

std::string ReplayTables::Changed(const WarReplay& replay) {
    std::string changed;
    for (const ReplayTableHash& table : Current()) {
        const bool same = std::find(replay.tableHashes.begin(), replay.tableHashes.end(), table) !=
                          replay.tableHashes.end();
        if (same) continue;
        if (!changed.empty()) changed += ", ";
        changed += table.path;
    }
    return changed;
}

}  // namespace battle
