#pragma once
// One data file parsed with the game's own record readers, as the dumper and the data build
// see it: it can be written back (Serialize, which must reproduce the bytes) and shown as JSON.
// Parsing is strict: a short file, a count larger than the data, or trailing bytes is a
// DataError naming the file and the record. Records are held by value; nothing is shared.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "tools/DataFileKind.h"

namespace tools {

class DataFile {
public:
    // `sourceName` labels every error (a path or "DB/TI"). Campaign levels name their formations
    // by commander kind: the formation table must be loaded (FormationManager) before "CD".
    static DataFile Parse(DataFileKind kind, std::span<const uint8_t> bytes, const std::string& sourceName);

    DataFile(DataFile&&) noexcept;
    DataFile& operator=(DataFile&&) noexcept;
    ~DataFile();

    DataFileKind Kind() const { return kind_; }
    int32_t RecordCount() const;
    // The file again, from the parsed records through their writers.
    std::vector<uint8_t> Serialize() const;
    // Every field by name; formation shapes are also drawn as 7x7 pictures, and with `shapes`
    // so is the starting shape of every campaign formation.
    nlohmann::ordered_json ToJson(bool shapes = false) const;

private:
    struct Contents;
    DataFile(DataFileKind kind, std::unique_ptr<Contents> contents);

    DataFileKind kind_;
    std::unique_ptr<Contents> contents_;
};

}  // namespace tools
