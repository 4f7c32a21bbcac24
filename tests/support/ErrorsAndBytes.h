#pragma once
// Small helpers for tests of the readers: the message an action fails with, and little-endian
// byte fixtures built piece by piece.
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/DataError.h"

namespace testsupport {

// The DataError's message, or "(no error)"; any other exception escapes and fails the test.
inline std::string DataErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const core::DataError& e) {
        return e.what();
    }
    return "(no error)";
}

// The message of whatever the action throws, or "(no error)".
inline std::string ExceptionOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

inline std::vector<uint8_t> Int32(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    return {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits >> 16),
            static_cast<uint8_t>(bits >> 24)};
}

inline std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace testsupport
