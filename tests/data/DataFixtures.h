/*
 * Builds the inputs that the table tests feed to the data loaders and checks how bad input is
 * refused. Row wraps a JSON object with a file and record name, and TroopRow and CommanderRow
 * supply complete objects as starting points. Bytes assembles binary records through chained
 * calls. ExpectDataError runs an action and checks the text of the error it throws.
 */
#pragma once
// Small hand-made rows and byte strings shared by the table tests.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/DataError.h"
#include "data/SourceRecord.h"

namespace fixtures {

inline data::SourceRecord Row(nlohmann::json values, std::string file = "troops.json",
                              std::string record = "1 (SWORD)") {
    return data::SourceRecord(std::move(values), std::move(file), std::move(record));
}

inline nlohmann::json TroopRow() {
    return {{"name", "SWORD_NAME"},
            {"hitpoints", 100},
            {"attack", 10},
            {"blockChance", 50},
            {"hitRate", 900},
            {"criticalChance", 30},
            {"dodgeChance", 20},
            {"movementSpeed", 4},
            {"hitSpeed", 5},
            {"attackRange", 1},
            {"bulletRadius", 0},
            {"bulletType", "NORMAL_SINGLE"},
            {"favorite", "LONG_BOW;CROSS_BOW"},
            {"formationPref", "0;4;5"},
            {"color", "RED"},
            {"bgSize", 1}};
}

inline nlohmann::json CommanderRow() {
    return {{"name", "GLADIATOR"}, {"hitpoints", 1000},  {"attack", 30},
            {"blockChance", 100},  {"hitRate", 950},     {"criticalChance", 80},
            {"dodgeChance", 40},   {"movementSpeed", 3}, {"hitSpeed", 4},
            {"attackRange", 1},    {"bulletRadius", 0},  {"bulletType", "NORMAL_SINGLE"},
            {"moneyType", 1},      {"bgSize", 1.5}};
}

// Little-endian byte strings written field by field.
struct Bytes {
    // Chained calls return a reference to the same object, so on a temporary Bytes the vector has
    // to be copied out within that expression; a reference kept to it would dangle.
    std::vector<uint8_t> v;
    Bytes& u8(int value) {
        v.push_back(static_cast<uint8_t>(value));
        return *this;
    }
    Bytes& i32(int32_t value) {
        // Going through unsigned keeps the shifts free of sign bits. The lowest byte is written
        // first: 258 becomes 2, 1, 0, 0.
        auto u = static_cast<uint32_t>(value);
        for (int s = 0; s < 32; s += 8) v.push_back(static_cast<uint8_t>(u >> s));
        return *this;
    }
    Bytes& f32(float value) { return i32(static_cast<int32_t>(std::bit_cast<uint32_t>(value))); }
    // ASCII text as UTF-16LE with its byte count.
    Bytes& str(std::string_view ascii) {
        // The prefix counts bytes, not characters: "AB" is written as 4, 0, 0, 0 and then 65, 0,
        // 66, 0.
        i32(static_cast<int32_t>(ascii.size() * 2));
        for (char c : ascii) u8(c).u8(0);
        return *this;
    }
    Bytes& append(const std::vector<uint8_t>& more) {
        v.insert(v.end(), more.begin(), more.end());
        return *this;
    }
};

// Runs `action`, which must throw a DataError whose message contains every one of `parts`.
inline void ExpectDataError(const std::function<void()>& action,
                            std::initializer_list<std::string_view> parts) {
    try {
        action();
        // This failure is recorded without throwing, so it does not end up in the handler below.
        // An exception of another type is not caught here and leaves the function.
        ADD_FAILURE() << "no DataError was thrown";
    } catch (const core::DataError& e) {
        const std::string message = e.what();
        for (auto part : parts)
            EXPECT_NE(message.find(part), std::string::npos) << "missing '" << part << "' in: " << message;
    }
}

}  // namespace fixtures
