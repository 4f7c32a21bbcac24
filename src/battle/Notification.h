#pragma once
// One command of a command item as it travels to the tick that applies it: a small table of
// short string keys ("i" item id, "t" command type, then the command's own keys) to 32-bit
// integers, kept in insertion order so that it reads and encodes the same way everywhere.
// A flat value with inline storage (no heap), so queuing, recording and copying a tick's
// lists costs no allocation; keys longer than MAX_KEY_LENGTH or more than MAX_ENTRIES keys
// are refused.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/MFList.h"

namespace battle {

class Notification {
public:
    static constexpr int32_t MAX_ENTRIES = 8;
    static constexpr size_t MAX_KEY_LENGTH = 2;

    Notification() = default;
    Notification(std::initializer_list<std::pair<std::string_view, int32_t>> entries) {
        for (const auto& [key, value] : entries) Set(key, value);
    }

    // Replaces the value of an existing key in place; a new key goes to the end.
    void Set(std::string_view key, int32_t value);
    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    std::optional<int32_t> TryGet(std::string_view key) const {
        const int32_t* value = Find(key);
        return value ? std::optional<int32_t>(*value) : std::nullopt;
    }
    // A missing key is an error in whoever built the notification.
    int32_t Get(std::string_view key) const;

    int32_t Count() const { return mCount; }
    std::string_view KeyAt(int32_t index) const { return mEntries[static_cast<size_t>(index)].Key(); }
    int32_t ValueAt(int32_t index) const { return mEntries[static_cast<size_t>(index)].value; }
    // The entries as an owning copy, in insertion order; allocates, so for tests and logs only.
    std::vector<std::pair<std::string, int32_t>> Entries() const;

    friend bool operator==(const Notification& left, const Notification& right) {
        if (left.mCount != right.mCount) return false;
        for (int32_t i = 0; i < left.mCount; ++i)
            if (left.KeyAt(i) != right.KeyAt(i) || left.ValueAt(i) != right.ValueAt(i)) return false;
        return true;
    }

private:
    struct Entry {
        std::array<char, MAX_KEY_LENGTH> key{};
        uint8_t length = 0;
        int32_t value = 0;
        std::string_view Key() const { return std::string_view(key.data(), length); }
    };

    const int32_t* Find(std::string_view key) const {
        for (int32_t i = 0; i < mCount; ++i)
            if (mEntries[static_cast<size_t>(i)].Key() == key) return &mEntries[static_cast<size_t>(i)].value;
        return nullptr;
    }

    std::array<Entry, MAX_ENTRIES> mEntries{};
    int32_t mCount = 0;
};

using NotificationList = core::MFList<Notification>;

}  // namespace battle
