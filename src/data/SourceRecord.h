#pragma once
// One authored source row (a JSON object of named values) handed to a record's source
// constructor, with the file and record it came from so that every refusal names all three.
// Enumeration values are given by name. Numbers may be written as JSON numbers or as text.
#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/DataError.h"
#include "data/EnumNames.h"

namespace data {

class SourceRecord {
public:
    SourceRecord(nlohmann::json values, std::string file, std::string record)
        : values_(std::move(values)), file_(std::move(file)), record_(std::move(record)) {}

    bool Has(std::string_view key) const { return values_.is_object() && values_.contains(key); }
    const nlohmann::json& Raw(std::string_view key) const;

    int32_t Int(std::string_view key) const;
    float Float(std::string_view key) const;
    std::string String(std::string_view key) const;
    // Integers written as text separated by ';' ("0;4;5"); an empty text gives none.
    std::vector<int32_t> IntList(std::string_view key) const;
    // Names separated by ';'; an empty text gives none.
    std::vector<std::string> NameList(std::string_view key) const;

    template <typename E>
    E Enum(std::string_view key) const {
        return EnumNamed<E>(key, String(key));
    }
    template <typename E>
    E EnumNamed(std::string_view key, std::string_view name) const {
        if (auto value = EnumFromName<E>(name)) return *value;
        Fail(key, fmt::format("unknown name '{}'", name));
    }

    [[noreturn]] void Fail(std::string_view key, std::string_view problem) const;

    const std::string& File() const { return file_; }
    const std::string& Record() const { return record_; }

private:
    nlohmann::json values_;
    std::string file_;
    std::string record_;
};

}  // namespace data
