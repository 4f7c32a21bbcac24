/*
 * Formats the version constants as text or as one number, and parses a five-part version text into
 * fields that can be compared. Parsing splits at the dots, converts each part in order, and
 * CompareTo then orders two versions by a single combined number.
 */
#include "progress/VersionInfos.h"

#include <fmt/format.h>

#include <charconv>
#include <stdexcept>
#include <vector>

namespace progress {

const std::string& VersionInfos::VERSION_STR() {
    static const std::string text = fmt::format("{0}.{1}.{2}.{3}.{4}", GAME_VERSION, WAR_VERSION,
                                                ITEM_VERSION, CAMPAIGN_MAP_VERSION, PVP_MAP_VERSION);
    return text;
}

const std::string& VersionInfos::VERSION_STR_FOR_ANALYTICS() {
    static const std::string text = fmt::format("{0}_{1}_{2}_{3}_{4}", GAME_VERSION, WAR_VERSION,
                                                ITEM_VERSION, CAMPAIGN_MAP_VERSION, PVP_MAP_VERSION);
    return text;
}

int32_t VersionInfos::PVP_VERSION() {
    static const int32_t version = WAR_VERSION * 10000 + ITEM_VERSION * 100 + PVP_MAP_VERSION;
    return version;
}

namespace {

// Always returns at least one part, and keeps empty ones: "1..2" gives "1", "" and "2". The parts
// are views into the text, which must outlive them.
std::vector<std::string_view> SplitAtDots(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        size_t dot = text.find('.', start);
        parts.push_back(
            text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) return parts;
        start = dot + 1;
    }
}

}  // namespace

VersionInfos::Version::Version(std::string_view text) : verStr(text) {
    // The fallback replaces verStr itself, so "1.2" is afterwards held and shown as the default
    // text.
    if (SplitAtDots(verStr).size() != 5) verStr = std::string(DEFAULT_GAME_VERSION_STR);
    ParseVerStr();
}

void VersionInfos::Version::ParseVerStr() {
    std::vector<std::string_view> parts = SplitAtDots(verStr);
    if (parts.size() != 5)
        throw std::invalid_argument(fmt::format("version '{}' does not have five parts", verStr));
    int32_t* fields[] = {&GameVersion, &WarVersion, &ItemVersion, &CampaignMapVersion, &PVPMapVersion};
    for (size_t i = 0; i < 5; ++i) {
        std::string_view part = parts[i];
        // A leading '+' or '-' is part of a decimal integer; from_chars takes only '-'.
        if (!part.empty() && part.front() == '+') part.remove_prefix(1);
        int32_t value = 0;
        auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The end test rejects text such as "12a", where from_chars stops at the letter without an
        // error; a value too large for int32_t comes back as an error.
        if (part.empty() || error != std::errc() || end != part.data() + part.size())
            throw std::invalid_argument(
                fmt::format("version '{}': part {} is not a decimal integer", verStr, i + 1));
        *fields[i] = value;
    }
}

// Each part after the first has two decimal digits of room, so 0.9.1.1.1 gives 9010101. The order
// holds while those four parts stay within 0 to 99.
int64_t VersionInfos::Version::VersionNum() const {
    return int64_t{GameVersion} * 100000000 + int64_t{WarVersion} * 1000000 + int64_t{ItemVersion} * 10000 +
           int64_t{CampaignMapVersion} * 100 + PVPMapVersion;
}

int VersionInfos::Version::CompareTo(const Version& anotherVersion) const {
    int64_t a = VersionNum();
    int64_t b = anotherVersion.VersionNum();
    return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace progress
