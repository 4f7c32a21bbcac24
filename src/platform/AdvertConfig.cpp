/*
 * Turns a JSON text into a checked advert configuration, or throws an error naming the source, the
 * place and the problem. LoadDefault finds the file under the resource root, LoadFile reads it
 * whole, and Parse does all the checking. Optional values that are absent keep the defaults of the
 * config structures, while a value of the wrong type is refused rather than replaced. Parsing
 * stops at the first problem, so no partly filled configuration is returned.
 */
#include "platform/AdvertConfig.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/Resources.h"

namespace platform {
namespace {

using nlohmann::json;

[[noreturn]] void Fail(std::string_view source, std::string_view where, std::string_view problem) {
    throw std::runtime_error(fmt::format("{}: {}: {}", source, where, problem));
}

float Seconds(const json& object, const char* key, float fallback, std::string_view source,
              std::string_view where) {
    // Only an absent key takes the fallback; a key present with null is not a number and is
    // refused.
    if (!object.contains(key)) return fallback;
    const json& value = object[key];
    if (!value.is_number()) Fail(source, fmt::format("{}.{}", where, key), "is not a number");
    return value.get<float>();
}

}  // namespace

AdvertConfig AdvertConfig::Parse(std::string_view text, std::string_view source) {
    // The last argument turns off the parser's exceptions. Bad text gives a discarded value
    // instead, which the next line reports in the common error form.
    json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) Fail(source, "(file)", "is not valid JSON");
    if (!root.is_object()) Fail(source, "(file)", "is not a JSON object");

    AdvertConfig config;
    // The order matters: the type is tested before get, which would otherwise throw the library's
    // own error without the source name.
    if (!root.contains("gameId") || !root["gameId"].is_string() || root["gameId"].get<std::string>().empty())
        Fail(source, "gameId", "must be a non-empty text");
    config.gameId = root["gameId"].get<std::string>();
    if (root.contains("testMode")) {
        if (!root["testMode"].is_boolean()) Fail(source, "testMode", "is not true or false");
        config.testMode = root["testMode"].get<bool>();
    }
    // Without this key the list stays empty and the configuration is still valid.
    if (root.contains("placements")) {
        const json& list = root["placements"];
        if (!list.is_array()) Fail(source, "placements", "is not a list");
        for (size_t i = 0; i < list.size(); ++i) {
            std::string where = fmt::format("placements[{}]", i);
            const json& item = list[i];
            if (!item.is_object()) Fail(source, where, "is not an object");
            AdvertPlacementConfig placement;
            if (!item.contains("id") || !item["id"].is_string() || item["id"].get<std::string>().empty())
                Fail(source, where + ".id", "must be a non-empty text");
            placement.id = item["id"].get<std::string>();
            // Find sees only the placements already added, so the later of two equal ids is
            // reported: with the same id at 0 and 2, the error names placements[2].id.
            if (config.Find(placement.id) != nullptr) Fail(source, where + ".id", "repeats " + placement.id);
            if (item.contains("available")) {
                if (!item["available"].is_boolean())
                    Fail(source, where + ".available", "is not true or false");
                placement.available = item["available"].get<bool>();
            }
            // The placement's initial value is passed as its own fallback, which keeps the
            // defaults in the structure alone.
            placement.loadSeconds = Seconds(item, "loadSeconds", placement.loadSeconds, source, where);
            placement.durationSeconds =
                Seconds(item, "durationSeconds", placement.durationSeconds, source, where);
            placement.skippableAfterSeconds =
                Seconds(item, "skippableAfterSeconds", placement.skippableAfterSeconds, source, where);
            placement.failAfterSeconds =
                Seconds(item, "failAfterSeconds", placement.failAfterSeconds, source, where);
            if (placement.loadSeconds < 0) Fail(source, where + ".loadSeconds", "is negative");
            // Zero is refused here but accepted for loadSeconds and skippableAfterSeconds.
            if (placement.durationSeconds <= 0) Fail(source, where + ".durationSeconds", "must be above 0");
            if (placement.skippableAfterSeconds < 0)
                Fail(source, where + ".skippableAfterSeconds", "is negative");
            config.placements.push_back(std::move(placement));
        }
    }
    return config;
}

AdvertConfig AdvertConfig::LoadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(fmt::format("{}: cannot be read", file.string()));
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

std::optional<AdvertConfig> AdvertConfig::LoadDefault() {
    std::filesystem::path file = Resources::Instance().Root() / std::string(DEFAULT_RESOURCE_PATH);
    std::error_code ec;
    // The error_code form does not throw; a failed check counts as no file. A file that exists but
    // is malformed still throws from LoadFile.
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    return LoadFile(file);
}

// The match is exact and case-sensitive. The pointer refers into placements, so adding an entry
// may invalidate it.
const AdvertPlacementConfig* AdvertConfig::Find(std::string_view placementId) const {
    for (const auto& placement : placements)
        if (placement.id == placementId) return &placement;
    return nullptr;
}

}  // namespace platform
