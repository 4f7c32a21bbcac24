/*
 * Turns the loosely typed JSON values of one source record into checked integers, floats, texts
 * and lists. The getters reach their value through Raw, some by way of String, so a missing key is
 * refused in one place. Bad values end in Fail, whose DataError names file, record and field.
 */
#include "data/SourceRecord.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace data {
namespace {

// Trims spaces and drops blank parts: " 3; ;5" gives "3" and "5", and an empty text gives no
// parts.
std::vector<std::string> SplitSemicolons(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        std::string part = text.substr(start, end - start);
        size_t first = part.find_first_not_of(' ');
        size_t last = part.find_last_not_of(' ');
        if (first != std::string::npos) parts.push_back(part.substr(first, last - first + 1));
        // After the last part this becomes size + 1, which ends the loop.
        start = end + 1;
    }
    return parts;
}

}  // namespace

// Throws on every call, so the getters need no return after it.
void SourceRecord::Fail(std::string_view key, std::string_view problem) const {
    throw core::DataError(fmt::format("{}: record {}: field \"{}\": {}", file_, record_, key, problem));
}

const nlohmann::json& SourceRecord::Raw(std::string_view key) const {
    if (!Has(key)) Fail(key, "missing");
    return values_.at(std::string(key));
}

int32_t SourceRecord::Int(std::string_view key) const {
    const auto& v = Raw(key);
    if (v.is_number_integer()) {
        auto n = v.get<int64_t>();
        // Checked while still 64 bits wide, so 2147483648 is refused instead of wrapping to a
        // negative number.
        if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
            Fail(key, fmt::format("{} does not fit in 32 bits", n));
        return static_cast<int32_t>(n);
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        // A whole value written with a fraction passes, so 3.0 gives 3, while 3.5 is refused.
        if (d != std::floor(d)) Fail(key, fmt::format("{} is not a whole number", d));
        return static_cast<int32_t>(d);
    }
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        int32_t n = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        // from_chars stops at the first character it cannot use, so the end check is what refuses
        // "12a". Leading spaces and a plus sign are refused too.
        if (ec == std::errc() && end == s.data() + s.size()) return n;
        Fail(key, fmt::format("'{}' is not a 32-bit integer", s));
    }
    Fail(key, "must be an integer");
}

float SourceRecord::Float(std::string_view key) const {
    const auto& v = Raw(key);
    if (v.is_number()) return v.get<float>();
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        float f = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), f);
        if (ec == std::errc() && end == s.data() + s.size()) return f;
        Fail(key, fmt::format("'{}' is not a number", s));
    }
    Fail(key, "must be a number");
}

std::string SourceRecord::String(std::string_view key) const {
    const auto& v = Raw(key);
    if (v.is_string()) return v.get<std::string>();
    // Lets a one-element list be written as a bare 7, since IntList and NameList read through
    // here.
    if (v.is_number_integer()) return std::to_string(v.get<int64_t>());
    Fail(key, "must be a text");
}

std::vector<int32_t> SourceRecord::IntList(std::string_view key) const {
    std::vector<int32_t> out;
    for (const auto& part : SplitSemicolons(String(key))) {
        int32_t n = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
        // One bad part refuses the whole list; parts arrive trimmed, so "1; 2" is fine.
        if (ec != std::errc() || end != part.data() + part.size())
            Fail(key, fmt::format("'{}' is not an integer", part));
        out.push_back(n);
    }
    return out;
}

std::vector<std::string> SourceRecord::NameList(std::string_view key) const {
    return SplitSemicolons(String(key));
}

}  // namespace data
