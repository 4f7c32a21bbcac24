#pragma once
// The data build: reads the authored tables of content/tables, checks every rule the game's
// tables must keep (ContentValidator), converts each table through its records' source
// constructors and Serialize writers, reads each result back with the game's readers, and
// only when every table passed writes them all, each atomically, to <resources>/DB/<NAME>.bytes.
// One run per process (it fills the table managers it needs for cross references); reproducible:
// the formation conversion shuffles with a fixed-seed stream, so equal content gives equal bytes.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/DataFileKind.h"

namespace tools {

class DataBuild {
public:
    // Any fixed value works; changing it reorders tied formation slots in the built file.
    static constexpr uint64_t FORMATION_SHUFFLE_SEED = 20240613;

    struct BuiltFile {
        DataFileKind kind;
        std::vector<uint8_t> bytes;
        int32_t records = 0;
    };

    // `contentDir` holds tables/<source>.json.
    explicit DataBuild(std::filesystem::path contentDir, uint64_t shuffleSeed = FORMATION_SHUFFLE_SEED)
        : contentDir_(std::move(contentDir)), shuffleSeed_(shuffleSeed) {}

    // Builds and checks every table in memory. False when any table broke a rule; Errors()
    // then holds one message per broken table, naming the source file, the record and the rule.
    bool Run();
    const std::vector<std::string>& Errors() const { return errors_; }
    const std::vector<BuiltFile>& Files() const { return files_; }

    // Writes every built file, then records them in the resource root's manifest (SHA256SUMS);
    // only after a successful Run().
    void WriteTo(const std::filesystem::path& resourcesDir) const;

private:
    std::filesystem::path contentDir_;
    uint64_t shuffleSeed_;
    std::vector<std::string> errors_;
    std::vector<BuiltFile> files_;
};

}  // namespace tools
