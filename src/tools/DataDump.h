#pragma once
// The dumper: finds a data file by resource path ("DB/F" is <resources>/DB/F.bytes) or by file
// path (its kind taken from the file name, "F.bytes" or "F"), parses it with the game's readers
// and renders it as JSON. Read-only; bad bytes are a DataError naming the file, never a crash.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/DataFileKind.h"

namespace tools {

struct DumpTarget {
    DataFileKind kind;
    std::filesystem::path file;
};

// `path` names an existing file, or a resource path such as "DB/F" resolved under `resources`.
DumpTarget ResolveDumpTarget(const std::string& path, const std::filesystem::path& resources);

// The file as pretty-printed JSON. With `shapes`, campaign formations also show their initial
// shape drawn from the formation table beside the file (formation shapes always show theirs).
std::string DumpDataFile(const DumpTarget& target, bool shapes);

std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& file);

// Indented JSON with arrays of numbers kept on one line.
std::string PrettyJson(const nlohmann::ordered_json& json);

}  // namespace tools
