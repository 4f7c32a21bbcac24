#pragma once
// The common shape of the keyed table files ("DB/TI", "DB/WB", "DB/F", "DB/BL", "DB/FAI", "DB/WP"): a
// one-byte record count, the records back to back, nothing after the last one, and no key twice. The readers
// here parse a whole file into fresh records, so a manager swaps its tables in only after a complete read and
// a bad file never leaves a half-loaded table behind. Used by the table managers, the data build and the
// dumper; the records themselves know only their own layout.
#include <fmt/format.h>

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"
#include "core/DataError.h"
#include "data/EnumNames.h"
#include "data/TroopType.h"

namespace data {

// The bytes of the data file at a resource path; a missing file is a DataError naming the path
// and the file looked for.
std::vector<uint8_t> LoadDataFileBytes(std::string_view path);

// "SWORD", or the number when the value has no name.
inline std::string TroopTypeLabel(TroopType type) {
    return EnumLabel(type);
}

// Called by a reading constructor once it has read its key: later errors in the record then
// name the key as well as the record's position ("record 3 (SWORD)").
void LabelRecordWithLabel(core::BinaryReader& reader, const std::string& keyLabel);
template <typename E>
void LabelRecordWithKey(core::BinaryReader& reader, E key) {
    LabelRecordWithLabel(reader, EnumLabel(key));
}

// Reads an enumeration byte and refuses a value the enumeration does not name.
template <typename E>
E ReadNamedEnum(core::BinaryReader& reader, std::string_view field) {
    const int32_t value = reader.ReadByte(field);
    const E e = static_cast<E>(value);
    if (EnumName(e).empty()) reader.Fail(field, fmt::format("{} is not a known value", value));
    return e;
}

template <typename Record, typename KeyOf>
std::vector<Record> ReadKeyedRecords(std::span<const uint8_t> bytes, const std::string& source,
                                     std::string_view keyField, KeyOf keyOf) {
    core::BinaryReader reader(bytes, source);
    const int32_t count = reader.ReadByte("count");
    std::vector<Record> records;
    records.reserve(static_cast<size_t>(count));
    using Key = std::decay_t<decltype(keyOf(std::declval<const Record&>()))>;
    std::map<Key, int32_t> seen;
    for (int32_t i = 0; i < count; ++i) {
        reader.SetRecord(fmt::format("record {}", i));
        records.emplace_back(reader);
        const Key key = keyOf(records.back());
        if (auto [it, fresh] = seen.emplace(key, i); !fresh)
            reader.Fail(keyField,
                        fmt::format("duplicate key {} (already in record {})", EnumLabel(key), it->second));
    }
    reader.SetRecord({});
    reader.ExpectEnd();
    return records;
}

// A whole file: the count, then every record through its Serialize. Refuses more than 255
// records and a key given twice; a field that cannot be written is reported with the record.
template <typename Record, typename KeyOf>
std::vector<uint8_t> WriteKeyedRecords(std::span<const Record> records, const std::string& source,
                                       std::string_view keyField, KeyOf keyOf) {
    if (records.size() > 255)
        throw core::DataError(
            fmt::format("{}: {} records do not fit the one-byte record count", source, records.size()));
    core::BinaryWriter writer;
    writer.WriteByte(static_cast<int32_t>(records.size()), "count");
    using Key = std::decay_t<decltype(keyOf(std::declval<const Record&>()))>;
    std::map<Key, size_t> seen;
    for (size_t i = 0; i < records.size(); ++i) {
        const Key key = keyOf(records[i]);
        const std::string label = fmt::format("{}: record {} ({})", source, i, EnumLabel(key));
        if (auto [it, fresh] = seen.emplace(key, i); !fresh)
            throw core::DataError(fmt::format("{}: field {}: duplicate key (already in record {})", label,
                                              keyField, it->second));
        try {
            records[i].Serialize(writer);
        } catch (const core::DataError& e) {
            throw core::DataError(fmt::format("{}: {}", label, e.what()));
        }
    }
    return writer.Take();
}

}  // namespace data
