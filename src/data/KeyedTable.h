#pragma once
// One table of a keyed table file held in memory: the records by key, the keys and the records in
// file order. Load parses the whole file first and swaps the table in only after, so a bad file
// never leaves a half-loaded table; records are shared read-only, so a reference handed out stays
// valid until the next load (a shared one for as long as it is held). The table managers own one
// each and name the record's key field once, in the table's type. Main thread only.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/MFList.h"
#include "data/KeyedTableFile.h"

namespace data {

// A field name as a template argument: KeyedTable<TroopData, &TroopData::MType, "MType">.
template <size_t N>
struct FieldName {
    constexpr FieldName(const char (&text)[N]) { std::copy_n(text, N, chars); }
    constexpr std::string_view View() const { return {chars, N - 1}; }
    char chars[N]{};
};

template <typename Record, auto KeyMember, FieldName KeyField>
class KeyedTable {
public:
    using Key = std::remove_cvref_t<decltype(std::declval<const Record&>().*KeyMember)>;
    using Shared = std::shared_ptr<const Record>;

    static Key KeyOf(const Record& record) { return record.*KeyMember; }
    // The whole file as records in file order, or a DataError naming file, record and field.
    static std::vector<Record> Read(std::span<const uint8_t> bytes, const std::string& source) {
        return ReadKeyedRecords<Record>(bytes, source, KeyField.View(), KeyOf);
    }
    // The whole file (count + records) for the data build.
    static std::vector<uint8_t> Write(std::span<const Record> records, const std::string& source) {
        return WriteKeyedRecords(records, source, KeyField.View(), KeyOf);
    }

    // Parses `bytes` as the file named `source` and replaces the table.
    void Load(std::span<const uint8_t> bytes, const std::string& source) {
        std::vector<Record> records = Read(bytes, source);
        std::map<Key, Shared> byKey;
        core::MFList<Key> keys;
        core::MFList<Shared> inFileOrder;
        for (auto& record : records) {
            Shared shared = std::make_shared<const Record>(std::move(record));
            byKey.emplace(KeyOf(*shared), shared);
            keys.Add(KeyOf(*shared));
            inFileOrder.Add(std::move(shared));
        }
        byKey_ = std::move(byKey);
        keys_ = std::move(keys);
        records_ = std::move(inFileOrder);
    }

    // Null when the key is not in the table.
    const Record* Find(Key key) const {
        const Shared* shared = FindShared(key);
        return shared == nullptr ? nullptr : shared->get();
    }
    const Shared* FindShared(Key key) const {
        auto it = byKey_.find(key);
        return it == byKey_.end() ? nullptr : &it->second;
    }
    bool Contains(Key key) const { return byKey_.contains(key); }
    int32_t Count() const { return static_cast<int32_t>(byKey_.size()); }
    const core::MFList<Key>& Keys() const { return keys_; }
    const core::MFList<Shared>& Records() const { return records_; }
    // In key order.
    const std::map<Key, Shared>& ByKey() const { return byKey_; }

private:
    std::map<Key, Shared> byKey_;
    core::MFList<Key> keys_;
    core::MFList<Shared> records_;
};

}  // namespace data
