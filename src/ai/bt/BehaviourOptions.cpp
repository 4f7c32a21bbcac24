/*
 * Reads typed values from an option map. An absent key gives null, an empty optional or the
 * fallback; a present value of the wrong type throws through Fail, except in Map, which returns
 * null.
 */
#include "ai/bt/BehaviourOptions.h"

#include <fmt/format.h>

#include <charconv>
#include <limits>

#include "core/DataError.h"

namespace ai::behaviour_options {

void Fail(std::string_view key, std::string_view problem) {
    // ERROR_PREFIX must stay at the front, because BehaviourNode::BuildChild looks for it there.
    throw core::DataError(fmt::format("{}key \"{}\": {}", ERROR_PREFIX, key, problem));
}

const BehaviourOptions* Find(const BehaviourOptions& options, std::string_view key) {
    if (!options.is_object()) return nullptr;
    auto it = options.find(key);
    // Points into the caller's map, so it is valid only while that map lives unchanged. A key
    // holding a JSON null is still found, and String and Int then reject it.
    return it == options.end() ? nullptr : &*it;
}

std::optional<std::string> String(const BehaviourOptions& options, std::string_view key) {
    const auto* value = Find(options, key);
    if (value == nullptr) return std::nullopt;
    if (!value->is_string()) Fail(key, fmt::format("{} is not a text", value->dump()));
    return value->get<std::string>();
}

int32_t Int(const BehaviourOptions& options, std::string_view key, int32_t fallback) {
    const auto* value = Find(options, key);
    if (value == nullptr) return fallback;
    // A number with a fraction part, even 5.0, is not an integer here and ends in the error below.
    if (value->is_number_integer()) {
        auto n = value->get<int64_t>();
        if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
            Fail(key, fmt::format("{} does not fit in 32 bits", n));
        return static_cast<int32_t>(n);
    }
    if (value->is_string()) {
        const auto& text = value->get_ref<const std::string&>();
        int32_t n = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
        // The whole text must be consumed: "-3" passes, while "5x", " 5", "+5" and an empty text
        // fail.
        if (ec == std::errc() && end == text.data() + text.size()) return n;
    }
    Fail(key, fmt::format("{} is not a 32-bit integer", value->dump()));
}

const BehaviourOptions* Map(const BehaviourOptions& options, std::string_view key) {
    const auto* value = Find(options, key);
    return value != nullptr && value->is_object() ? value : nullptr;
}

}  // namespace ai::behaviour_options
