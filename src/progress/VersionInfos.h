#pragma once
// The game's version numbers (game, war, item, campaign map, PVP map), their text forms and a
// comparable version value. Constants and pure functions only.
#include <cstdint>
#include <string>
#include <string_view>

namespace progress {

class VersionInfos {
public:
    static constexpr int32_t GAME_VERSION = 0;
    static constexpr int32_t WAR_VERSION = 9;
    static constexpr int32_t ITEM_VERSION = 1;
    static constexpr int32_t CAMPAIGN_MAP_VERSION = 1;
    static constexpr int32_t PVP_MAP_VERSION = 1;
    static constexpr std::string_view DEFAULT_GAME_VERSION_STR = "0.0.0.0.0";

    // "0.9.1.1.1"
    static const std::string& VERSION_STR();
    // "0_9_1_1_1": the analytics format joins the parts with underscores.
    static const std::string& VERSION_STR_FOR_ANALYTICS();
    // war x 10000 + item x 100 + PVP map: 90101.
    static int32_t PVP_VERSION();
    static bool CheckPVPVersion(int32_t ver) { return ver == PVP_VERSION(); }

    class Version {
    public:
        std::string verStr;
        int32_t GameVersion = 0;
        int32_t WarVersion = 0;
        int32_t ItemVersion = 0;
        int32_t CampaignMapVersion = 0;
        int32_t PVPMapVersion = 0;

        // A text that does not split into exactly five parts at "." stands for "0.0.0.0.0";
        // a part that is not a decimal integer throws std::invalid_argument naming the text.
        explicit Version(std::string_view text);
        void ParseVerStr();

        // game x 10^8 + war x 10^6 + item x 10^4 + campaign map x 100 + PVP map; 64-bit so that
        // large game versions still compare correctly.
        int64_t VersionNum() const;
        // Negative, 0 or positive as this version is below, equal to or above the other.
        int CompareTo(const Version& anotherVersion) const;
    };
};

}  // namespace progress
