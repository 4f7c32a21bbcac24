/*
 * Turns JSON values into typed C++ values, checking the JSON type before converting, so a mismatch
 * leaves through Fail and a reader returns only what had the right shape. The vector, colour and
 * rectangle readers share Numbers, which takes the expected array length from the buffer it fills.
 * The key serves only for the error message.
 */
#pragma once
// Readers for the field values of UI templates, each throwing std::runtime_error that names
// the field when the value has the wrong shape. Shared by the widgets' Configure.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "platform/Math.h"

namespace platform::uifields {

// Being noreturn, it can end a branch in a caller that has nothing to return there.
[[noreturn]] inline void Fail(const std::string& key, const std::string& expected) {
    throw std::runtime_error("\"" + key + "\" must be " + expected);
}

// Accepts JSON integers as well as fractions, so 2 and 2.5 both pass.
inline float Number(const std::string& key, const nlohmann::json& value) {
    if (!value.is_number()) Fail(key, "a number");
    return value.get<float>();
}

// A number written with a fraction is refused even when it is whole: 3 passes, 3.0 does not.
inline int Integer(const std::string& key, const nlohmann::json& value) {
    if (!value.is_number_integer()) Fail(key, "an integer");
    return value.get<int>();
}

inline bool Boolean(const std::string& key, const nlohmann::json& value) {
    if (!value.is_boolean()) Fail(key, "true or false");
    return value.get<bool>();
}

inline std::string String(const std::string& key, const nlohmann::json& value) {
    if (!value.is_string()) Fail(key, "a string");
    return value.get<std::string>();
}

// N is deduced from `out`. A bad element throws after earlier ones were written, so `out` counts
// only once the call has returned.
template <size_t N>
inline void Numbers(const std::string& key, const nlohmann::json& value, float (&out)[N], const char* shape) {
    if (!value.is_array() || value.size() != N) Fail(key, shape);
    for (size_t i = 0; i < N; ++i) {
        if (!value[i].is_number()) Fail(key, shape);
        out[i] = value[i].get<float>();
    }
}

inline Vec2 Vector2(const std::string& key, const nlohmann::json& value) {
    float v[2];
    Numbers(key, value, v, "[x, y]");
    return {v[0], v[1]};
}

inline Color ColorValue(const std::string& key, const nlohmann::json& value) {
    // Three components get an alpha of 1: [1, 0.5, 0] becomes {1, 0.5, 0, 1}. Any other length
    // falls through to the four-number reader, which refuses what is not four long.
    if (value.is_array() && value.size() == 3) {
        float v[3];
        Numbers(key, value, v, "[r, g, b] or [r, g, b, a]");
        return {v[0], v[1], v[2], 1.0f};
    }
    float v[4];
    Numbers(key, value, v, "[r, g, b] or [r, g, b, a]");
    return {v[0], v[1], v[2], v[3]};
}

inline Rect RectValue(const std::string& key, const nlohmann::json& value) {
    float v[4];
    Numbers(key, value, v, "[x, y, width, height]");
    return {v[0], v[1], v[2], v[3]};
}

}  // namespace platform::uifields
