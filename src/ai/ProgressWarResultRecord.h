#pragma once
// The player's progress record, the stored campaign level and the campaign table, seen as the
// record a war's result pays into. Made by whoever applies a war's result and dropped after it;
// it keeps references to the record and the campaign only. A failed save is reported by the
// store itself and leaves the record dirty, so the next save tries again. Main thread only.
#include <cstdint>
#include <functional>

#include "ai/E2WarCampaignManger.h"
#include "battle/IWarResultRecord.h"
#include "progress/UGCInfos.h"

namespace ai {

class ProgressWarResultRecord : public battle::IWarResultRecord {
public:
    using CurLevelSource = std::function<int32_t()>;
    using PassLevel = std::function<void()>;

    // The game's own record, stored campaign level and campaign.
    ProgressWarResultRecord();
    ProgressWarResultRecord(progress::UGCInfos& record, const E2WarCampaignManger& campaigns,
                            CurLevelSource curLevel, PassLevel passLevel);

    void ApplyMatchResult(battle::PlayerWarResultType playerWarResult) override;
    void ApplyCommanderMatchResult(data::TroopType wbType,
                                   battle::PlayerWarResultType playerWarResult) override;
    void AddGold(int32_t diff) override { record.AddGold(diff); }
    void AddGem(int32_t diff) override { record.AddGem(diff); }
    void IncrTrophies() override { record.IncrTrophies(); }
    int32_t GetCurCampaignLevel() const override { return curLevel(); }
    int32_t TotalCampaignsCount() const override { return campaigns.TotalCampaignsCount(); }
    void PassCurCampaignLevel() override { passLevel(); }
    void Save() override;

private:
    progress::UGCInfos& record;
    const E2WarCampaignManger& campaigns;
    CurLevelSource curLevel;
    PassLevel passLevel;
};

}  // namespace ai
