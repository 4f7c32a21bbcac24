#pragma once
// The data files the data build writes and the dumper reads: their resource names ("TI" is
// DB/TI) and the authored source each is built from. One table for the build, the dumper and
// the tests, so a new file is added in one place.
#include <array>
#include <optional>
#include <string_view>

namespace tools {

enum class DataFileKind { TI, WB, F, BL, FAI, N, CD, RS, WP };

struct DataFileInfo {
    DataFileKind kind;
    std::string_view name;    // the file is DB/<name>.bytes under the resources
    std::string_view source;  // under content/tables
    std::string_view what;    // a few words for messages
};

inline constexpr std::array<DataFileInfo, 9> kDataFiles{{
    {DataFileKind::TI, "TI", "troops.json", "troop kinds"},
    {DataFileKind::WB, "WB", "commanders.json", "commander kinds"},
    {DataFileKind::F, "F", "formations.json", "formation shapes"},
    {DataFileKind::BL, "BL", "bullets.json", "bullet kinds"},
    {DataFileKind::FAI, "FAI", "formation_ai.json", "formation AI marks"},
    {DataFileKind::N, "N", "names.json", "opponent names"},
    {DataFileKind::CD, "CD", "campaign.json", "campaign levels"},
    {DataFileKind::RS, "RS", "random_seeds.json", "random values"},
    {DataFileKind::WP, "WP", "particles.json", "particle kinds"},
}};

inline const DataFileInfo& InfoOf(DataFileKind kind) {
    for (const auto& info : kDataFiles)
        if (info.kind == kind) return info;
    return kDataFiles[0];
}

inline std::optional<DataFileKind> DataFileKindFromName(std::string_view name) {
    for (const auto& info : kDataFiles)
        if (info.name == name) return info.kind;
    return std::nullopt;
}

}  // namespace tools
