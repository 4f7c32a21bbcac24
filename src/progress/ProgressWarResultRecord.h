#pragma once
// The player's progress record and the stored campaign level, seen as the record a war's result
// pays into. Made by whoever applies a war's result and dropped after it; it keeps a reference to
// the record only. The campaign table is the AI's, so its length comes in as a source. A failed
// save is reported by the store itself and leaves the record dirty, so the next save tries again.
// A result's changes (the passed campaign level, the record) are committed by Save in one store
// transaction, so a crash keeps all of them or none. Main thread only.
#include <cstdint>
#include <functional>

#include "battle/IWarResultRecord.h"
#include "progress/UGCInfos.h"

namespace progress {

class ProgressWarResultRecord : public battle::IWarResultRecord {
public:
    using CampaignCountSource = std::function<int32_t()>;

    // The game's own record, or another one (tests); the campaign level is always the stored one.
    explicit ProgressWarResultRecord(CampaignCountSource totalCampaigns);
    ProgressWarResultRecord(UGCInfos& record, CampaignCountSource totalCampaigns);

    void ApplyMatchResult(battle::PlayerWarResultType playerWarResult) override;
    void ApplyCommanderMatchResult(data::TroopType wbType,
                                   battle::PlayerWarResultType playerWarResult) override;
    void AddGold(int32_t diff) override { record.AddGold(diff); }
    void AddGem(int32_t diff) override { record.AddGem(diff); }
    void IncrTrophies() override { record.IncrTrophies(); }
    int32_t GetCurCampaignLevel() const override;
    int32_t TotalCampaignsCount() const override { return totalCampaigns(); }
    void PassCurCampaignLevel() override;
    void Save() override;

private:
    UGCInfos& record;
    CampaignCountSource totalCampaigns;
};

}  // namespace progress
