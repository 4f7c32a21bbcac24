#pragma once
// Owns the campaign levels read from "DB/CD", in level order (level index = list position).
// Loaded once at launch, after the formation table that the levels refer to; a reload replaces
// the list only after the whole file parsed. Main thread only.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ai/E2WarCampaignData.h"
#include "core/MFList.h"

namespace ai {

class E2WarCampaignManger {
public:
    static constexpr const char* CAMPAIGN_DATA_PATH = "DB/CD";

    static E2WarCampaignManger& Instance();

    // Reads "DB/CD" through the resource loader; a missing file is a DataError naming it.
    void LoadData();
    // Parses `bytes` as the file named `source` and replaces the list.
    void LoadData(std::span<const uint8_t> bytes, const std::string& source = CAMPAIGN_DATA_PATH);

    // An index outside the loaded levels is a programming error (std::out_of_range).
    const E2WarCampaignData& GetWarCampaignDataByLevelIndex(int32_t levelIndex) const;
    int32_t TotalCampaignsCount() const { return campaignDataList.size; }

    // The levels in order. The campaign must hold at least one level: an empty one is refused
    // here rather than failing at the first campaign battle.
    static std::vector<E2WarCampaignData> ReadLevels(std::span<const uint8_t> bytes,
                                                     const std::string& source);
    // The whole file (int32 count + levels) for the data build; refuses an empty campaign.
    static std::vector<uint8_t> WriteLevels(std::span<const E2WarCampaignData> levels,
                                            const std::string& source = CAMPAIGN_DATA_PATH);

private:
    E2WarCampaignManger() = default;

    core::MFList<E2WarCampaignData> campaignDataList;
};

}  // namespace ai
