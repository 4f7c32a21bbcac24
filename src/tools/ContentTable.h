#pragma once
// One authored table file of content/tables: the parsed JSON and its rows as source records.
// Owned by the data build for one run; every refusal it raises names the file (and the record),
// so a typo in the content points straight at its line of thought, not at a stack trace.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/SourceRecord.h"

namespace tools {

class ContentTable {
public:
    // Reads and parses `dir`/`fileName`; a missing file or bad JSON is a DataError naming it.
    static ContentTable Load(const std::filesystem::path& dir, const std::string& fileName);
    ContentTable(nlohmann::json json, std::string fileName)
        : json_(std::move(json)), file_(std::move(fileName)) {}

    const std::string& File() const { return file_; }
    const nlohmann::json& Json() const { return json_; }

    // The rows of a table that is a JSON array of objects, in file order, each labelled
    // "<position from 0> (<value of labelKey>)". A row that is not an object, or that carries a
    // key outside `allowedKeys` (other than "note"), is refused; with `requireAll`, so is a row
    // that lacks one of them.
    std::vector<data::SourceRecord> Records(std::string_view labelKey,
                                            std::span<const std::string_view> allowedKeys,
                                            bool requireAll) const;

    [[noreturn]] void Fail(std::string_view problem) const;

    // Refuses any key of `object` outside `allowedKeys` and "note" and, with `requireAll`, any
    // of them missing; `field` names a nested object in the message.
    static void CheckKeys(const nlohmann::json& object, std::span<const std::string_view> allowedKeys,
                          const data::SourceRecord& record, std::string_view field = {},
                          bool requireAll = false);

private:
    nlohmann::json json_;
    std::string file_;
};

}  // namespace tools
