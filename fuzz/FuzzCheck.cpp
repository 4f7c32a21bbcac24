/*
 * Turns a broken promise into a message and an abort, and words the byte difference that such a
 * message can carry.
 */
#include "FuzzCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

void Broken(std::string_view promise, std::string_view detail) {
    std::fprintf(stderr, "\n==== fuzz: broken: %.*s%s%.*s\n", static_cast<int>(promise.size()),
                 promise.data(), detail.empty() ? "" : " -- ", static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

std::string FirstDifference(std::span<const uint8_t> read, std::span<const uint8_t> written) {
    // Stops at the end of the shorter side, so a pure prefix still counts as a difference: 01 02
    // against 01 02 03 gives "at byte 2: (end) read, 03 written; 2 / 3 bytes".
    const auto [r, w] = std::mismatch(read.begin(), read.end(), written.begin(), written.end());
    if (r == read.end() && w == written.end()) return {};
    const auto at = static_cast<size_t>(r - read.begin());
    auto byte = [](auto it, auto end) {
        return it == end ? std::string("(end)") : fmt::format("{:02X}", *it);
    };
    return fmt::format("at byte {}: {} read, {} written; {} / {} bytes", at, byte(r, read.end()),
                       byte(w, written.end()), read.size(), written.size());
}

}  // namespace fuzz
