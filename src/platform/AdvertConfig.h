#pragma once
// Settings of the local rewarded-advert service, read from a JSON config file:
//   { "gameId": "...", "testMode": true,
//     "placements": [ { "id": "rewardedVideo", "available": true, "loadSeconds": 1.0,
//                       "durationSeconds": 5.0, "skippableAfterSeconds": 3.0,
//                       "failAfterSeconds": -1 } ] }
// Only "gameId" and each placement's "id" are required; the rest have the defaults below.
// A file that exists but cannot be used throws, naming the file and the key.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct AdvertPlacementConfig {
    std::string id;
    bool available = true;               // false: the placement never has an advert (no fill)
    float loadSeconds = 0.0f;            // time until ready, after initialising and after each advert
    float durationSeconds = 5.0f;        // the advert's countdown
    float skippableAfterSeconds = 3.0f;  // the skip button works from this time on
    float failAfterSeconds = -1.0f;      // >= 0: the advert fails at this time (to exercise failures)
};

struct AdvertConfig {
    static constexpr std::string_view DEFAULT_RESOURCE_PATH = "Config/Adverts.json";

    std::string gameId;
    bool testMode = true;
    std::vector<AdvertPlacementConfig> placements;

    static AdvertConfig Parse(std::string_view json, std::string_view source);
    static AdvertConfig LoadFile(const std::filesystem::path& file);
    // The file at DEFAULT_RESOURCE_PATH under the resource root, or nothing when it is absent.
    static std::optional<AdvertConfig> LoadDefault();

    const AdvertPlacementConfig* Find(std::string_view placementId) const;
};

}  // namespace platform
