#pragma once
// One command of a command item as it travels to the tick that applies it: a small table of
// short string keys ("i" item id, "t" command type, then the command's own keys) to 32-bit
// integers, kept in insertion order so that it reads and encodes the same way everywhere.
// A plain value; the lists of one tick are ordered and applied in that order.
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
    Notification() = default;
    Notification(std::initializer_list<std::pair<std::string, int32_t>> entries) {
        for (const auto& [key, value] : entries) Set(key, value);
    }

    // Replaces the value of an existing key in place; a new key goes to the end.
    void Set(std::string_view key, int32_t value) {
        for (auto& entry : mEntries)
            if (entry.first == key) {
                entry.second = value;
                return;
            }
        mEntries.emplace_back(std::string(key), value);
    }
    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    std::optional<int32_t> TryGet(std::string_view key) const {
        const int32_t* value = Find(key);
        return value ? std::optional<int32_t>(*value) : std::nullopt;
    }
    // A missing key is an error in whoever built the notification.
    int32_t Get(std::string_view key) const;

    const std::vector<std::pair<std::string, int32_t>>& Entries() const { return mEntries; }
    int32_t Count() const { return static_cast<int32_t>(mEntries.size()); }

    friend bool operator==(const Notification&, const Notification&) = default;

private:
    const int32_t* Find(std::string_view key) const {
        for (const auto& entry : mEntries)
            if (entry.first == key) return &entry.second;
        return nullptr;
    }

    std::vector<std::pair<std::string, int32_t>> mEntries;
};

using NotificationList = core::MFList<Notification>;

}  // namespace battle
