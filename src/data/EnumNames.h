#pragma once
// Name <-> value tables for the enumerations that authored sources and saved data name.
// Each enumeration declares a constexpr array of entries and specialises kEnumEntries; the
// lookups are then shared. Unknown names are reported by the caller with its own context.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace data {

template <typename E>
struct EnumEntry {
    std::string_view name;
    E value;
};

// Each enumeration specialises this with its table of names.
template <typename E>
inline constexpr std::span<const EnumEntry<E>> kEnumEntries{};

template <typename E>
std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& entry : kEnumEntries<E>)
        if (entry.name == name) return entry.value;
    return std::nullopt;
}

// The name of a value, or an empty view for a value without a name.
template <typename E>
std::string_view EnumName(E value) {
    for (const auto& entry : kEnumEntries<E>)
        if (entry.value == value) return entry.name;
    return {};
}

template <typename E>
constexpr int32_t EnumValue(E value) {
    return static_cast<int32_t>(value);
}

// The name of a value for messages, or its number when it has none.
template <typename E>
std::string EnumLabel(E value) {
    std::string_view name = EnumName(value);
    return name.empty() ? std::to_string(EnumValue(value)) : std::string(name);
}

}  // namespace data
