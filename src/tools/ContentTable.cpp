/*
 * Turns an authored JSON file into labelled source records and refuses bad content with errors
 * that name the place. Load reads and parses the text, Records splits the array into rows, and
 * CheckKeys compares the keys of each row with the caller's list. Problems of the file as a whole
 * go through the table's Fail, those of a row's keys through the record's own.
 */
#include "tools/ContentTable.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/DataError.h"

namespace tools {

ContentTable ContentTable::Load(const std::filesystem::path& dir, const std::string& fileName) {
    std::filesystem::path path = dir / fileName;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw core::DataError(fmt::format("{}: cannot be read ({})", fileName, path.string()));
    std::stringstream text;
    text << in.rdbuf();
    try {
        return ContentTable(nlohmann::json::parse(text.str()), fileName);
    } catch (const nlohmann::json::parse_error& e) {
        throw core::DataError(fmt::format("{}: not valid JSON: {}", fileName, e.what()));
    }
}

void ContentTable::Fail(std::string_view problem) const {
    throw core::DataError(fmt::format("{}: {}", file_, problem));
}

void ContentTable::CheckKeys(const nlohmann::json& object, std::span<const std::string_view> allowedKeys,
                             const data::SourceRecord& record, std::string_view field, bool requireAll) {
    if (!object.is_object()) record.Fail(field.empty() ? "(record)" : field, "must be a JSON object");
    if (requireAll)
        for (std::string_view key : allowedKeys)
            if (!object.contains(key))
                record.Fail(field.empty() ? std::string(key) : fmt::format("{}.{}", field, key),
                            "missing; every source key must be given");
    for (const auto& [key, value] : object.items()) {
        if (key == "note") continue;
        if (std::find(allowedKeys.begin(), allowedKeys.end(), key) != allowedKeys.end()) continue;
        // A key inside a nested object is reported with its path: field "infos" and key "speed"
        // give "infos.speed".
        std::string name = field.empty() ? key : fmt::format("{}.{}", field, key);
        record.Fail(name, "unknown key (a typo?); only the documented source keys and \"note\" are allowed");
    }
}

std::vector<data::SourceRecord> ContentTable::Records(std::string_view labelKey,
                                                      std::span<const std::string_view> allowedKeys,
                                                      bool requireAll) const {
    if (!json_.is_array()) Fail("must be a JSON array of records");
    std::vector<data::SourceRecord> records;
    records.reserve(json_.size());
    for (size_t i = 0; i < json_.size(); ++i) {
        const auto& row = json_[i];
        // The position comes first because the key value may be missing or repeated. Row 3 with
        // the text SWORD under labelKey becomes "3 (SWORD)", with the number 5 it becomes "3 (5)",
        // and with any other value it stays "3".
        std::string label = std::to_string(i);
        if (!row.is_object()) Fail(fmt::format("record {}: must be a JSON object", label));
        if (auto it = row.find(std::string(labelKey));
            it != row.end() && (it->is_string() || it->is_number()))
            label += fmt::format(" ({})", it->is_string() ? it->get<std::string>() : it->dump());
        // Built before the key check, so that a refused key is reported with the file and this
        // label.
        data::SourceRecord record(row, file_, label);
        CheckKeys(row, allowedKeys, record, {}, requireAll);
        records.push_back(std::move(record));
    }
    return records;
}

}  // namespace tools
