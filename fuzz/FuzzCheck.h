#pragma once
// What a fuzz target does with what a reader says about an input. A reader may refuse bytes only
// with core::DataError; any other exception, and any broken promise the target checks, prints
// one line to stderr and aborts, so libFuzzer keeps the input as a crash artifact and shows the
// stack. Stateless.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "core/DataError.h"

namespace fuzz {

[[noreturn]] void Broken(std::string_view promise, std::string_view detail = {});

inline void Require(bool kept, std::string_view promise, std::string_view detail = {}) {
    if (!kept) Broken(promise, detail);
}

// Runs `read`; the DataError message when it refused, nothing when it accepted. Any other
// exception is a reader fault.
template <typename Read>
std::optional<std::string> RefusalOf(Read&& read) {
    try {
        std::forward<Read>(read)();
    } catch (const core::DataError& error) {
        return std::string(error.what());
    } catch (const std::exception& other) {
        Broken("bad bytes are refused with core::DataError only", other.what());
    }
    return std::nullopt;
}

// "" when equal, else where the bytes first differ ("at byte 12: 02 read, 01 written; 40 / 40 bytes").
std::string FirstDifference(std::span<const uint8_t> read, std::span<const uint8_t> written);

// The refusal names where the bytes came from.
inline void RequireNames(const std::string& refusal, std::string_view what) {
    Require(refusal.find(what) != std::string::npos, "the refusal names the source", refusal);
}

}  // namespace fuzz
