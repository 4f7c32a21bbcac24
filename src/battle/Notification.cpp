/*
 * Stores and reads a command's values by scanning a small inline table from the front, so a key
 * occupies one entry and its position is fixed by its first Set.
 */
#include "battle/Notification.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace battle {

void Notification::Set(std::string_view key, int32_t value) {
    // Existing keys are matched before the limits are checked, so a full table of 8 still accepts
    // a new value for one of them, while a ninth key throws.
    for (int32_t i = 0; i < mCount; ++i) {
        Entry& entry = mEntries[static_cast<size_t>(i)];
        if (entry.Key() == key) {
            entry.value = value;
            return;
        }
    }
    if (key.empty() || key.size() > MAX_KEY_LENGTH)
        throw std::invalid_argument(
            fmt::format("Notification: key \"{}\" must have 1 to {} characters", key, MAX_KEY_LENGTH));
    if (mCount >= MAX_ENTRIES)
        throw std::length_error(fmt::format(
            "Notification: no room for key \"{}\", a notification holds at most {} keys", key, MAX_ENTRIES));
    Entry& entry = mEntries[static_cast<size_t>(mCount++)];
    std::copy(key.begin(), key.end(), entry.key.begin());
    entry.length = static_cast<uint8_t>(key.size());
    entry.value = value;
}

int32_t Notification::Get(std::string_view key) const {
    // Tests the pointer, not the number, so a stored 0 is returned normally.
    if (const int32_t* value = Find(key)) return *value;
    throw std::out_of_range(fmt::format("Notification: no key \"{}\"", key));
}

std::vector<std::pair<std::string, int32_t>> Notification::Entries() const {
    std::vector<std::pair<std::string, int32_t>> entries;
    entries.reserve(static_cast<size_t>(mCount));
    for (int32_t i = 0; i < mCount; ++i) entries.emplace_back(std::string(KeyAt(i)), ValueAt(i));
    return entries;
}

}  // namespace battle
